/*
 * Checks slot numbers and keeps batches by value, so later changes to the caller's batch do not
 * reach a slot.
 */
#include "SerijaListener.h"

#include "data/system/MostrelLog.h"

SerijaListener::SerijaListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

SerijaListener::~SerijaListener() = default;

void SerijaListener::setSerijaIDN (const serija& batch, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("SerijaListener::setSerijaIDN", "ERROR serija is wrong");
        return;
    }
    // Slot 1 is index 0.
    slots[(size_t) which - 1] = batch;
}

serija SerijaListener::getSerija() const
{
    if (slots.empty())
        return {};
    return slots.front();
}
