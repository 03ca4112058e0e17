/*
 * Keeps a screen's chosen varieties in slots numbered from 1, checking the number on every read
 * and write.
 */
#include "SortaListener.h"

#include "data/system/MostrelLog.h"

// A negative count gives no slots, so every number is refused.
SortaListener::SortaListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

SortaListener::~SortaListener() = default;

void SortaListener::setSortaIDN (const sorta& record, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("SortaListener::setSortaIDN", "ERROR sorta is wrong");
        return;
    }
    slots[(size_t) which - 1] = record;
}

sorta SortaListener::getSorta (int which) const
{
    if (which < 1 || which > (int) slots.size())
        return {};
    return slots[(size_t) which - 1];
}
