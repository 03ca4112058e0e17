#include "NumberParse.h"

#include <cmath>
#include <cstdio>

namespace
{
    juce::String withPoint (const juce::String& text)
    {
        const auto separator = juce::translate ("decimalna_vejica");
        if (separator.isEmpty() || separator == ".")
            return text.trim();
        return text.trim().replace (separator, ".");
    }
} // namespace

double parseNumber (const juce::String& text, int decimals)
{
    auto s = withPoint (text);
    const int point = s.indexOfChar ('.');
    if (point >= 0 && decimals >= 0)
    {
        // Only the digits right after the point are cut, so an exponent or a
        // trailing text that stops the reading anyway does not matter.
        int end = point + 1;
        while (end < s.length() && juce::CharacterFunctions::isDigit (s[end]))
            ++end;
        s = s.substring (0, juce::jmin (end, point + 1 + decimals)) + s.substring (end);
    }
    return s.getDoubleValue();
}

double parseNumber2 (const juce::String& text)
{
    return parseNumber (text, 2);
}
double parseDecimal4 (const juce::String& text)
{
    return parseNumber (text, 4);
}

double stringToDouble (const juce::String& text)
{
    return withPoint (text).getDoubleValue();
}

double stringToFloor (const juce::String& text)
{
    return std::floor (stringToDouble (text));
}

juce::String doubleToIntString (double value)
{
    const double floored = std::floor (value);
    if (!std::isfinite (floored))
        return {};

    // Within 64 bits the integer type writes it; beyond, the double is a whole
    // number already, and printf writes its digits exactly.
    if (floored > -9.2e18 && floored < 9.2e18)
        return juce::String ((juce::int64) floored);

    char buffer[400];
    std::snprintf (buffer, sizeof (buffer), "%.0f", floored);
    return juce::String (buffer);
}
