/*
 * Keeps copies of the chosen premises in a vector sized once at construction; slot numbers count
 * from 1 and are checked before each access.
 */
#include "ProstorListener.h"

#include "data/system/MostrelLog.h"

// A negative count becomes 0 slots; cast directly, it would turn into a huge size.
ProstorListener::ProstorListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

ProstorListener::~ProstorListener() = default;

void ProstorListener::setProstorIDN (const fubprem& record, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("ProstorListener::setProstorIDN", "ERROR posoda is wrong");
        return;
    }
    slots[(size_t) which - 1] = record;
}

fubprem ProstorListener::getProstor (int which) const
{
    if (which < 1 || which > (int) slots.size())
        return {};
    return slots[(size_t) which - 1];
}
