#include "Quantity.h"

#include "data/values/NumberParse.h"

#include <cmath>

juce::int64 Quantity::hundredths (double volume) noexcept
{
    // Beyond 10^16 hundredths a double no longer holds whole hundredths; such a
    // value is no volume of a cellar.
    constexpr double largest = 1.0e16;
    if (!std::isfinite (volume))
        return 0;
    const double magnitude = std::fmin (std::fabs (volume) * 100.0 + 0.5, largest);
    const auto whole = (juce::int64) magnitude;
    return volume < 0 ? -whole : whole;
}

juce::String Quantity::toSql() const
{
    const auto magnitude = units < 0 ? -units : units;
    return juce::String (units < 0 ? "-" : "") + juce::String (magnitude / 100) + "."
           + juce::String (magnitude % 100).paddedLeft ('0', 2);
}

Quantity Quantity::share (Quantity part, Quantity whole, Quantity of) noexcept
{
    if (of.isZero())
        return {};

    // Halves away from zero on the magnitudes, the sign put back after.
    const auto numerator = part.units * whole.units;
    const bool negative = (numerator < 0) != (of.units < 0);
    const auto n = numerator < 0 ? -numerator : numerator;
    const auto d = of.units < 0 ? -of.units : of.units;
    const auto rounded = n / d + (2 * (n % d) >= d ? 1 : 0);
    return Quantity (negative ? -rounded : rounded);
}

juce::String Quantity::countToSql (double count)
{
    return doubleToIntString (count);
}
