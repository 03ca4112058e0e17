/*
 * Turns texts and doubles into a 64-bit count of millionths, calculates on it and writes it back
 * as text or SQL. Typed texts and doubles both pass through readNumber, so they round by one rule.
 * Work that may outgrow 64 bits runs in wider integers and comes back through clipped, which stops
 * at the ends of the range instead of wrapping. A Product gathers factors without rounding, and
 * its rounded() is the step back to a Decimal.
 */
#include "Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    using Big = boost::multiprecision::cpp_int;

    constexpr juce::int64 largest = std::numeric_limits<juce::int64>::max();
    constexpr juce::int64 smallest = -largest; // symmetric, so a negation never leaves the range

    /** n / d with halves away from zero; d above 0. */
    template <typename Integer> Integer divideRounded (const Integer& n, const Integer& d)
    {
        // Division truncates towards zero, so r has the sign of n. For -25 / 10, q is -2 and r is
        // -5, which makes -3. The direction comes from n because q may be 0 and has no sign then,
        // as for -7 / 10, which gives -1.
        Integer q = n / d;
        const Integer r = n % d;
        if (2 * abs (r) >= d)
            q += n < 0 ? -1 : 1;
        return q;
    }

    template <typename Integer> Integer tenTo (int exponent)
    {
        Integer result = 1;
        for (int i = 0; i < exponent; ++i)
            result *= 10;
        return result;
    }

    // The limits are compared while the value is still a Big, so the conversion only meets numbers
    // that fit.
    juce::int64 clipped (const Big& value)
    {
        if (value > largest)
            return largest;
        if (value < smallest)
            return smallest;
        return value.convert_to<juce::int64>();
    }

    juce::int64 clippedSum (juce::int64 a, juce::int64 b)
    {
        juce::int64 sum = 0;
        // A sum can overflow only when both operands have the same sign, so the sign of a tells
        // which end was passed.
        if (__builtin_add_overflow (a, b, &sum))
            return a < 0 ? smallest : largest;
        // Catches the lowest int64, which does not overflow but lies one below smallest.
        return juce::jlimit (smallest, largest, sum);
    }

    /** 10^n for n from 0 to 18, the powers an int64 holds. */
    constexpr juce::int64 smallPowerOfTen (int n) noexcept
    {
        juce::int64 result = 1;
        while (n-- > 0)
            result *= 10;
        return result;
    }

    /** n / d with halves away from zero, d above 0, in plain integers: what
        divideRounded computes, for the values that need no big integer. */
    juce::int64 divideRoundedSmall (juce::int64 n, juce::int64 d) noexcept
    {
        juce::int64 q = n / d;
        const juce::int64 r = n % d;
        if (2 * (__int128) (r < 0 ? -r : r) >= d)
            q += n < 0 ? -1 : 1;
        return q;
    }

    /** Reads "[sign]digits[separator digits][e[sign]digits]" into millionths.
        The separator is asked for only when a character is neither a digit
        nor a point, as the lines of a document come as the server wrote them. */
    template <typename Separator>
    bool readNumber (const juce::String& input, Separator&& separatorOf, juce::int64& result)
    {
        // result is written only on success, so a caller has to preset it or look at the return
        // value.
        const auto text = input.trim();
        auto p = text.getCharPointer();

        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = *p++ == '-';

        // Up to 18 digits the mantissa is a plain integer; a longer one goes on
        // as a big one.
        constexpr int plainDigits = 18;
        juce::int64 plain = 0;
        Big mantissa = 0;
        int digits = 0, fractionDigits = 0;
        bool inFraction = false;

        for (;; ++p)
        {
            const auto c = *p;
            if (c >= '0' && c <= '9')
            {
                // The 19th digit moves plain into mantissa, which takes the digits from there on.
                // Leading zeros count as digits too, so a long padded text goes the slower way to
                // the same value.
                if (digits < plainDigits)
                    plain = plain * 10 + (int) (c - '0');
                else
                    mantissa = (digits == plainDigits ? Big (plain) : mantissa) * 10 + (int) (c - '0');
                ++digits;
                if (inFraction)
                    ++fractionDigits;
            }
            else if (!inFraction && (c == '.' || (c != 0 && c == separatorOf())))
            {
                // Only one separator is accepted. In "1.234,56" the point is taken, the comma ends
                // the loop and the end check refuses the text, so it is not misread as 1.234.
                inFraction = true;
            }
            else
            {
                break;
            }
        }

        // Refuses an empty text, a lone sign and a lone point, while ".5" and "5." pass.
        if (digits == 0)
            return false;

        int exponent = 0;
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            bool negativeExponent = false;
            if (*p == '-' || *p == '+')
                negativeExponent = *p++ == '-';

            int exponentDigits = 0;
            while (*p >= '0' && *p <= '9')
            {
                // Stops growing at six digits so that the int cannot overflow; further digits are
                // still consumed and the text stays valid.
                if (exponent < 100000)
                    exponent = exponent * 10 + (int) (*p - '0');
                ++p;
                ++exponentDigits;
            }
            if (exponentDigits == 0)
                return false;
            if (negativeExponent)
                exponent = -exponent;
        }

        if (!p.isEmpty())
            return false;

        // The digits were read as one whole number, and shift is the power of ten that makes
        // millionths of it. "12.5" gives 125 with one fraction digit, so shift is 5 and the result
        // 12500000; "1.5e-3" gives 15 and shift 2, so 1500.
        const int shift = exponent - fractionDigits + 6;
        if (digits <= plainDigits && shift >= -plainDigits && shift <= plainDigits)
        {
            // |plain| < 10^18, so plain × 10^shift fits 128 bits.
            const __int128 value = shift >= 0 ? (__int128) plain * smallPowerOfTen (shift)
                                              : divideRoundedSmall (plain, smallPowerOfTen (-shift));
            // The value has no sign yet, so one upper limit serves both ends: negating largest
            // gives smallest.
            const __int128 bounded = value > largest ? largest : value;
            result = (juce::int64) (negative ? -bounded : bounded);
            return true;
        }
        if (digits <= plainDigits)
            mantissa = plain;

        // The short cuts avoid building enormous powers. Zero is tested first, as it must stay
        // zero under a huge exponent. With shift above 40 a mantissa of at least 1 is far out of
        // range, so twice largest stands in and gets clipped. With -shift above digits + 1 the
        // quotient is below 0.01 and rounds to 0: 15 / 10^4 is 0.0015.
        Big value;
        if (mantissa == 0)
            value = 0;
        else if (shift >= 0)
            value = shift > 40 ? Big (largest) * 2 : mantissa * tenTo<Big> (shift);
        else
            value = -shift > digits + 1 ? Big (0) : divideRounded (mantissa, tenTo<Big> (-shift));

        result = clipped (negative ? Big (-value) : value);
        return true;
    }

    juce::juce_wchar translatedSeparator()
    {
        // A missing translation comes back as the key itself, which is longer than one character
        // and so gives the point.
        const auto separator = juce::translate ("decimalna_vejica");
        return separator.length() == 1 ? separator[0] : (juce::juce_wchar) '.';
    }
} // namespace

//==============================================================================
Decimal Decimal::fromInt (juce::int64 whole) noexcept
{
    // Tested before multiplying, as the product itself could overflow: 9223372036854 still fits,
    // 9223372036855 is clipped.
    if (whole > largest / unitsPerOne)
        return Decimal (largest);
    if (whole < smallest / unitsPerOne)
        return Decimal (smallest);
    return Decimal (whole * unitsPerOne);
}

Decimal Decimal::fromText (const juce::String& text, bool* ok)
{
    juce::int64 result = 0;
    const bool read = readNumber (text, translatedSeparator, result);
    if (ok != nullptr)
        *ok = read;
    return Decimal (read ? result : 0);
}

Decimal Decimal::fromDouble (double value)
{
    if (!std::isfinite (value))
        return {};

    // The shortest text that reads back as the same double, as the server
    // writes a DOUBLE before its cast rounds it to six decimals.
    char buffer[64];
    // One byte is held back for the terminating zero, which to_chars does not write. Its text may
    // have an exponent, such as "1e+20", which readNumber accepts.
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer) - 1, value);
    *end.ptr = 0;

    // to_chars writes a point in every locale, so the translation is not consulted. The double sum
    // 0.1 + 0.2 arrives as "0.30000000000000004" and becomes 300000 units.
    juce::int64 result = 0;
    readNumber (
        juce::String (buffer), [] { return (juce::juce_wchar) '.'; }, result);
    return Decimal (result);
}

//==============================================================================
Decimal Decimal::operator+ (Decimal other) const noexcept
{
    return Decimal (clippedSum (units, other.units));
}

Decimal Decimal::operator- (Decimal other) const noexcept
{
    return Decimal (clippedSum (units, -other.units));
}

Decimal Decimal::operator-() const noexcept
{
    return Decimal (-units);
}

Decimal Decimal::rounded (int decimals) const noexcept
{
    decimals = juce::jlimit (0, 6, decimals);
    const auto step = tenTo<juce::int64> (6 - decimals);
    // Rounds in Big because rounding up near the end of the range can leave 64 bits: the largest
    // value at 0 decimals becomes 9223372036855 × 10^6, which clipped brings back.
    const auto q = divideRounded<Big> (units, step);
    return Decimal (clipped (q * step));
}

Decimal Decimal::share (Decimal a, Decimal b, Decimal c)
{
    if (c.isZero())
        return {};

    // a·b/c in millionths is a.units·b.units / c.units; in cents one more 10^4.
    Big numerator = Big (a.units) * b.units;
    Big denominator = Big (c.units) * 10000;
    // divideRounded needs a divisor above 0, so the sign moves to the numerator. For 100 × 1 / 3
    // the quotient is 10^14 / (3 × 10^10), rounded to 3333 cents, then 33.33.
    if (denominator < 0)
    {
        numerator = -numerator;
        denominator = -denominator;
    }
    return Decimal (clipped (divideRounded (numerator, denominator) * 10000));
}

//==============================================================================
juce::String Decimal::toString (int decimals) const
{
    decimals = juce::jlimit (0, 6, decimals);
    // |units| is at most the largest int64, so the rounding and the parts fit one.
    const auto scaled = divideRoundedSmall (units, smallPowerOfTen (6 - decimals)); // the value in 10^-decimals

    // The sign is read after rounding, so -0.004 at two decimals becomes 0 and prints "0.00". It
    // is written separately because the whole part of -0.5 is 0 and would lose it.
    const bool negative = scaled < 0;
    const auto magnitude = negative ? -scaled : scaled;
    const auto one = smallPowerOfTen (decimals);

    juce::String text (negative ? "-" : "");
    text << juce::String (magnitude / one);
    if (decimals > 0)
        text << "." << juce::String (magnitude % one).paddedLeft ('0', decimals);
    return text;
}

juce::String Decimal::toDisplayString2() const
{
    const auto separator = juce::translate ("decimalna_vejica");
    // An empty translation falls back to the point; replacing with nothing would turn "12.50" into
    // "1250".
    return toString2().replace (".", separator.isEmpty() ? juce::String (".") : separator);
}

juce::String Decimal::toSqlText() const
{
    auto text = toString (6);
    // Zeros go first, then the point. The point shields the zeros of the whole part: "100.000000"
    // becomes "100." and then "100".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

//==============================================================================
juce::String Decimal::sqlValue (const juce::String& column)
{
    return "CAST(" + column + " AS DECIMAL(20,6))";
}

juce::String Decimal::sqlPercent (const juce::String& column)
{
    return sqlValue (column) + "*0.01";
}

juce::String Decimal::sqlRemainderOfPercent (const juce::String& column)
{
    // Without COALESCE a NULL discount would make the whole product NULL.
    return "(1-" + sqlValue ("COALESCE(" + column + ",0)") + "*0.01)";
}

juce::String Decimal::sqlCents (const juce::String& expression)
{
    return "ROUND(" + expression + ",2)";
}

//==============================================================================
Decimal::Product::Product (Integer value, int d) : numerator (value), decimals (d) {}

// A product stands for numerator / 10^decimals, and each method here keeps the two in step.
Decimal::Product::Product (Decimal value) : numerator (value.units), decimals (6) {}

Decimal::Product::Integer Decimal::Product::powerOfTen (int exponent)
{
    // Every sum and rounding of products asks for these; made once, they cost
    // a look-up instead of a chain of wide multiplications.
    static const auto powers = []
    {
        std::array<Integer, 64> table;
        table[0] = 1;
        for (size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 10;
        return table;
    }();
    return juce::isPositiveAndBelow (exponent, (int) powers.size()) ? powers[(size_t) exponent]
                                                                    : tenTo<Integer> (exponent);
}

// Changes this product and returns it, so calls can be chained. 2.5 × 3 is 2500000 × 3000000 =
// 7500000000000 with 12 decimals, which is 7.5.
Decimal::Product& Decimal::Product::times (Decimal value)
{
    numerator *= value.units;
    decimals += 6;
    return *this;
}

Decimal::Product& Decimal::Product::timesPercent (Decimal percent)
{
    // p × 0.01: the millionths of p are p in 10^-8.
    numerator *= percent.units;
    decimals += 8;
    return *this;
}

// A discount of 15 leaves 100000000 - 15000000 = 85000000, or 0.85; one above 100 makes the factor
// negative.
Decimal::Product& Decimal::Product::timesRemainderOfPercent (Decimal percent)
{
    // 1 − p × 0.01 in 10^-8.
    numerator *= Integer (100000000) - percent.units;
    decimals += 8;
    return *this;
}

Decimal::Product Decimal::Product::operator+ (const Product& other) const
{
    // The side with fewer decimals is scaled up to the other, so no digit is lost. A default
    // Product can therefore start a sum and takes on the decimals of what is added.
    if (decimals == other.decimals)
        return Product (numerator + other.numerator, decimals);
    if (decimals < other.decimals)
        return Product (numerator * powerOfTen (other.decimals - decimals) + other.numerator, other.decimals);
    return Product (numerator + other.numerator * powerOfTen (decimals - other.decimals), decimals);
}

Decimal Decimal::Product::rounded (int wanted) const
{
    wanted = juce::jlimit (0, 6, wanted);
    Integer value;
    // With no more decimals than wanted there is nothing to round, only scaling to millionths.
    // Otherwise the surplus digits are rounded off first: 3 × 0.335 is 1005000000000 with 12
    // decimals, which at two decimals gives 100.5, then 101, then 1010000 units, or 1.01.
    if (decimals <= wanted)
        value = numerator * powerOfTen (6 - decimals);
    else
        value = divideRounded (numerator, powerOfTen (decimals - wanted)) * powerOfTen (6 - wanted);

    return Decimal (clipped (Big (value)));
}

juce::String Decimal::Product::toString() const
{
    const bool negative = numerator < 0;
    const Integer magnitude = negative ? Integer (-numerator) : numerator;
    const auto one = powerOfTen (decimals);

    juce::String text (negative ? "-" : "");
    text << juce::String ((magnitude / one).str());
    // The remainder is padded because its leading zeros are lost as a number. Trailing zeros stay,
    // so 2.5 × 3 reads "7.500000000000".
    if (decimals > 0)
        text << "." << juce::String ((magnitude % one).str()).paddedLeft ('0', decimals);
    return text;
}
