/*
 * Rewrites a digit string from one base into another by repeated division. convert keeps a
 * shrinking working string and has divide take the target base out of it again and again; each
 * remainder picks one target digit, lowest first, so the collected text is reversed at the end.
 * The two digit sets are fixed by the constructor, and a character's position in its set is its
 * value.
 */
#include "NumberBaseConverter.h"

#include <algorithm>
#include <stdexcept>

NumberBaseConverter::NumberBaseConverter (const std::string& source, const std::string& target)
    : sourceDigits (source), targetDigits (target)
{
    if (sourceDigits.empty() || targetDigits.empty())
        throw std::invalid_argument ("Invalid base character set");
}

unsigned int NumberBaseConverter::digitValue (char c) const
{
    const auto pos = sourceDigits.find (c);
    if (pos == std::string::npos)
        throw std::runtime_error ("Invalid character");
    return (unsigned int) pos;
}

// Long division of a source-base digit string by a small integer. Only a
// remainder and one more digit are ever held as a number, so any length works.
unsigned int NumberBaseConverter::divide (std::string& x, unsigned int y) const
{
    const auto base = (unsigned int) sourceDigits.size();
    std::string quotient;
    unsigned int remainder = 0;

    for (char c : x)
    {
        // The remainder stays below y, so v / y stays below the base and is a valid index. "FF" by
        // 10: 15 gives 1 rest 5, then 5 * 16 + 15 = 95 gives 9 rest 5, so x becomes "19" and 5 is
        // returned.
        const unsigned long long v = (unsigned long long) remainder * base + digitValue (c);
        quotient += sourceDigits[(size_t) (v / y)];
        remainder = (unsigned int) (v % y);
    }

    const auto firstNonZero = quotient.find_first_not_of (sourceDigits[0]);
    // Leading zeros go, and a zero quotient becomes an empty string, which ends the loop in
    // convert.
    x = firstNonZero == std::string::npos ? std::string() : quotient.substr (firstNonZero);
    return remainder;
}

std::string NumberBaseConverter::convert (const std::string& value) const
{
    // Called only for its exception; the values are dropped.
    for (char c : value)
        digitValue (c);

    const auto targetBase = (unsigned int) targetDigits.size();
    std::string x = value, result;

    while (!x.empty() && x != std::string (1, sourceDigits[0]))
        result += targetDigits[divide (x, targetBase)];

    // Reached for an empty value or a single zero digit, where the loop never ran.
    if (result.empty())
        return std::string (1, targetDigits[0]);

    std::reverse (result.begin(), result.end());
    return result;
}

std::string NumberBaseConverter::convertPadded (const std::string& value) const
{
    auto result = convert (value);
    // A longer result is left whole, never cut.
    if (result.size() < 39)
        result.insert (0, 39 - result.size(), targetDigits[0]);
    return result;
}

const NumberBaseConverter& NumberBaseConverter::hexToDecimal (bool upperCase)
{
    // Lookup is case-sensitive, hence one converter per case: "ff" given to upper throws.
    static const NumberBaseConverter upper ("0123456789ABCDEF", "0123456789");
    static const NumberBaseConverter lower ("0123456789abcdef", "0123456789");
    return upperCase ? upper : lower;
}
