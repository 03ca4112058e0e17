/*
 * Keeps the chosen partner records in a vector sized once by the constructor; callers count slots
 * from 1, so both accessors check the range and then subtract one.
 */
#include "StrankaListener.h"

#include "data/system/MostrelLog.h"

// A negative count is taken as zero, since cast to size_t it would ask for a huge vector.
StrankaListener::StrankaListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

StrankaListener::~StrankaListener() = default;

void StrankaListener::setStrankaIDN (const stranka& record, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::writeFormatted ("StrankaListener::setStrankaIDN", "ERROR: slot %d is wrong", which);
        return;
    }
    slots[(size_t) which - 1] = record;
}

stranka StrankaListener::getStranka (int which) const
{
    if (which < 1 || which > (int) slots.size())
        return {};
    return slots[(size_t) which - 1];
}
