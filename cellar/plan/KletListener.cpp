#include "KletListener.h"

#include "data/MostrelLog.h"

KletListener::KletListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

KletListener::~KletListener() = default;

void KletListener::setKletIDN (const klet& cellar, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("KletListener::setKletIDN", "ERROR klet is wrong");
        return;
    }
    slots[(size_t) which - 1] = cellar;
}

klet KletListener::getKlet() const
{
    if (slots.empty())
        return {};
    return slots.front();
}
