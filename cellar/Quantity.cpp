#include "Quantity.h"

#include "data/NumberParse.h"

#include <cmath>

juce::int64 Quantity::hundredths (double volume)
{
    const auto whole = (juce::int64) (std::fabs (volume) * 100.0 + 0.5);
    return volume < 0 ? -whole : whole;
}

double Quantity::round2 (double volume)
{
    return (double) hundredths (volume) / 100.0;
}

juce::String Quantity::toSql2 (double volume)
{
    const auto h = hundredths (volume);
    const auto magnitude = h < 0 ? -h : h;
    return juce::String (h < 0 ? "-" : "") + juce::String (magnitude / 100) + "."
           + juce::String (magnitude % 100).paddedLeft ('0', 2);
}

bool Quantity::isUnderOneHundredth (double rest)
{
    return (juce::int64) (rest * 100.0) <= 0;
}

juce::String Quantity::countToSql (double count)
{
    return doubleToIntString (count);
}
