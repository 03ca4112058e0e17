/*
 * Turns numbers into text and an ID list in text into integers. formatNumber does the rounding and
 * puts in the translated decimal separator; formatNumber2 and formatNumber0 only fix its number of
 * decimals. parseIdList stands apart, and no state is kept between calls.
 */
#include "NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>

juce::String formatNumber (double value, int decimals)
{
    std::string text;

    if (decimals >= 1 && decimals <= 6 && value > -1e20 && value < 1e20)
    {
        const auto n = (std::uint64_t) (std::fabs (value) * std::pow (10.0, decimals) + 0.5);
        std::string digits = std::to_string (n);
        // Leaves a digit before the point: 0.05 with two decimals gives n = 5, padded to "005" and
        // cut into "0" and "05".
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
        // The classic locale writes a point, which the replacement at the end looks for.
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
            // strtol stops at the comma left on a piece: "(4, 7, 4)" is read as "4,", "7," and
            // "4", and gives 4 and 7 in order of first appearance.
            const int value = (int) std::strtol (piece.c_str(), nullptr, 10);
            if (std::find (result.begin(), result.end(), value) == result.end())
                result.push_back (value);
            pieceStart = i + 1;
        }
    }
    return result;
}
