/*
 * Holds a screen's vessels in a vector sized once, slot n being element n - 1; reading and writing
 * share one range check, so slot 0 is refused.
 */
#include "PosodaListener.h"

#include "data/system/MostrelLog.h"

// A negative count gives no slots.
PosodaListener::PosodaListener (int count) : posode ((size_t) juce::jmax (0, count)) {}

PosodaListener::~PosodaListener() = default;

void PosodaListener::setPosodaIDN (posoda vessel, int which)
{
    if (which < 1 || which > getNumSlots())
    {
        MostrelLog::write ("PosodaListener::setPosodaIDN", "ERROR posoda is wrong");
        return;
    }
    posode[(size_t) which - 1] = std::move (vessel);
}

posoda PosodaListener::getPosoda (int which) const
{
    if (which < 1 || which > getNumSlots())
        return {};
    return posode[(size_t) which - 1];
}
