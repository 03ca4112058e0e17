#include "BottleVolume.h"

#include "data/values/Decimal.h"

#include <cmath>

BottleVolume::BottleVolume (double litres)
{
    // A bottle of more than 10 000 l is no bottle; the limit keeps every
    // product below within 64 bits.
    if (std::isfinite (litres) && litres > 0 && litres < 1.0e4)
        millionths = Decimal::fromDouble (litres).getUnits();
}

Quantity BottleVolume::of (juce::int64 count) const noexcept
{
    if (count <= 0 || holdsNothing())
        return {};
    constexpr juce::int64 perHundredth = Decimal::unitsPerOne / 100;
    return Quantity::fromHundredths ((count * millionths + perHundredth / 2) / perHundredth);
}

juce::int64 BottleVolume::fitIn (Quantity room) const noexcept
{
    if (!room.isPositive() || holdsNothing())
        return 0;

    // The bottles that fit unrounded, then the one more that rounding lets in.
    constexpr juce::int64 perHundredth = Decimal::unitsPerOne / 100;
    auto count = room.inHundredths() * perHundredth / millionths;
    while (of (count + 1) <= room)
        ++count;
    while (count > 0 && of (count) > room)
        --count;
    return count;
}
