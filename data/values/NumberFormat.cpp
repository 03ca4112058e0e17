#include "NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace
{
    /** The digits of |value| times 10^decimals, halves rounded away from zero,
        for a product beyond what 64 bits hold. The whole part of such a value
        is written exactly (a double of that size is a whole number times a
        power of two), and its fraction, exact in a double too, is rounded on
        its own. At these sizes a double has at most eight binary places, so
        the rounded fraction never reaches a whole. */
    std::string digitsOfLargeValue (double magnitude, int decimals)
    {
        const double whole = std::floor (magnitude);
        const auto fraction = (std::uint64_t) ((magnitude - whole) * std::pow (10.0, decimals) + 0.5);

        char buffer[400];
        std::snprintf (buffer, sizeof (buffer), "%.0f", whole);
        auto fractionDigits = std::to_string (fraction);
        fractionDigits.insert (0, (size_t) decimals - fractionDigits.size(), '0');
        return buffer + fractionDigits;
    }
} // namespace

juce::String formatNumber (double value, int decimals)
{
    std::string text;

    if (decimals >= 1 && decimals <= 6 && value > -1e20 && value < 1e20)
    {
        // 2e17 with two decimals is 2e19, past the largest 64-bit number.
        const double product = std::fabs (value) * std::pow (10.0, decimals) + 0.5;
        std::string digits = product < 1.8e19 ? std::to_string ((std::uint64_t) product)
                                              : digitsOfLargeValue (std::fabs (value), decimals);
        if ((int) digits.size() <= decimals)
            digits.insert (0, (size_t) (decimals + 1) - digits.size(), '0');

        text = digits.substr (0, digits.size() - (size_t) decimals) + "."
               + digits.substr (digits.size() - (size_t) decimals);
        if (value < 0)
            text.insert (0, "-");
    }
    else
    {
        std::ostringstream out;
        out.imbue (std::locale::classic());
        if (decimals > 0)
            out.precision (decimals);
        out << value;
        text = out.str();
    }

    return juce::String (text).replace (".", juce::translate ("decimalna_vejica"));
}

juce::String formatNumber2 (double value)
{
    return formatNumber (value, 2);
}
juce::String formatNumber0 (double value)
{
    return formatNumber (value, 0);
}

std::vector<int> parseIdList (const juce::String& text)
{
    auto s = text.toStdString();

    size_t begin = 0, end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '(' || s[begin] == ','))
        ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == ')' || s[end - 1] == ','))
        --end;

    std::vector<int> result;
    if (begin == end)
        return result;

    auto isSpace = [] (char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };

    size_t pieceStart = begin;
    for (size_t i = begin; i <= end; ++i)
    {
        if (i == end || isSpace (s[i]))
        {
            const std::string piece = s.substr (pieceStart, i - pieceStart);
            const int value = (int) std::strtol (piece.c_str(), nullptr, 10);
            if (std::find (result.begin(), result.end(), value) == result.end())
                result.push_back (value);
            pieceStart = i + 1;
        }
    }
    return result;
}
