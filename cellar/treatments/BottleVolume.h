#pragma once

#include "cellar/Quantity.h"

/**
    The wine in one bottle of a batch's model and in a count of them, as a
    bottling books it: the litres of a count are rounded to the hundredth once,
    halves away from zero, and the most bottles that fit in some litres are
    the most whose litres, so rounded, are no more than those litres. So a
    form offers exactly the bottles a posting takes, and a vessel whose wine
    is a whole number of bottles can be bottled to the last one. A plain value;
    safe on any thread.
*/
class BottleVolume
{
public:
    /** A bottle of that many litres (the model's size times its unit), read to
        the millionth of a litre; zero, a negative size, infinity or NaN make a
        bottle that holds nothing. */
    explicit BottleVolume (double litres);

    /** Whether the bottle holds nothing (a model without its unit). */
    bool holdsNothing() const noexcept { return millionths <= 0; }

    /** The litres of that many bottles; zero for a count of 0 or less, or for
        a bottle that holds nothing. */
    Quantity of (juce::int64 count) const noexcept;

    /** The most bottles whose litres (see of) fit in `room`; zero when not one
        fits or a bottle holds nothing. */
    juce::int64 fitIn (Quantity room) const noexcept;

private:
    juce::int64 millionths = 0;
};
