/*
 * Stores agents by value in numbered slots and checks the number on both writing and reading.
 */
#include "SredstvoListener.h"

#include "data/system/MostrelLog.h"

SredstvoListener::SredstvoListener (int count) : slots ((size_t) juce::jmax (0, count)) {}

SredstvoListener::~SredstvoListener() = default;

void SredstvoListener::setSredstvoIDN (sredstvo agent, int which)
{
    // With nine slots, 1 to 9 pass and land on indexes 0 to 8; 0 and 10 are refused.
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("SredstvoListener::setSredstvoIDN", "ERROR which is wrong");
        return;
    }
    slots[(size_t) which - 1] = std::move (agent);
}

sredstvo SredstvoListener::getSredstvo (int which) const
{
    if (which < 1 || which > (int) slots.size())
        return {};
    return slots[(size_t) which - 1];
}
