#pragma once

#include <juce_core/juce_core.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <compare>

/**
    An amount of money, a quantity, a price, a discount or a rate, held exactly
    as a whole number of millionths in 64 bits: the same six decimals as
    CAST(x AS DECIMAL(20,6)) on the server, so a value read here and a value the
    server casts are the same number. The range is about ±9.2 × 10^12; values
    beyond it are clipped to the ends of the range.

    Sums and differences are exact. A product (Decimal::Product) keeps every
    digit of its factors and is rounded only where the money rule says so;
    every rounding rounds halves away from zero, which is how the server's
    ROUND rounds a DECIMAL. A plain value; safe on any thread.
*/
class Decimal
{
public:
    /** Millionths in one. */
    static constexpr juce::int64 unitsPerOne = 1000000;

    /** Zero. */
    constexpr Decimal() noexcept = default;

    /** The value of that many millionths. */
    static constexpr Decimal fromUnits (juce::int64 millionths) noexcept { return Decimal (millionths); }

    /** A whole number (clipped to the range). */
    static Decimal fromInt (juce::int64 whole) noexcept;

    /** A number text: an optional sign, digits with a point or the translated
        decimal separator (the translation of "decimalna_vejica"), and an
        optional exponent, as the server writes a DOUBLE; blanks around it are
        ignored. Beyond six decimals it rounds halves away from zero. A text
        that is not such a number gives zero, and false in ok when given. */
    static Decimal fromText (const juce::String& text, bool* ok = nullptr);

    /** The value the server gives for CAST(x AS DECIMAL(20,6)) of a DOUBLE
        column holding x: the shortest text that reads back as x, rounded to
        six decimals with halves away from zero. Infinity and NaN give zero. */
    static Decimal fromDouble (double value);

    /** The millionths. */
    constexpr juce::int64 getUnits() const noexcept { return units; }

    constexpr bool isZero() const noexcept { return units == 0; }
    constexpr bool isNegative() const noexcept { return units < 0; }

    //==============================================================================
    Decimal operator+ (Decimal other) const noexcept;
    Decimal operator- (Decimal other) const noexcept;
    Decimal operator-() const noexcept;
    Decimal& operator+= (Decimal other) noexcept { return *this = *this + other; }
    Decimal& operator-= (Decimal other) noexcept { return *this = *this - other; }

    constexpr auto operator<=> (const Decimal&) const noexcept = default;

    //==============================================================================
    /** The value rounded to that many decimals (0 to 6), halves away from zero. */
    Decimal rounded (int decimals) const noexcept;

    /** The value rounded to cents, halves away from zero. */
    Decimal roundedToCents() const noexcept { return rounded (2); }

    /** The share a × b / c computed exactly and rounded to cents once, halves
        away from zero (the part of an amount that a payment covers); zero when
        c is zero. */
    static Decimal share (Decimal a, Decimal b, Decimal c);

    //==============================================================================
    /** The value with exactly that many decimals (0 to 6) and a point, rounded
        halves away from zero; a value that rounds to zero has no minus sign. */
    juce::String toString (int decimals) const;

    /** toString (2): what documents, messages and files carry ("20751.53", never "-0.00"). */
    juce::String toString2() const { return toString (2); }

    /** toString (2) with the translated decimal separator: what screens show. */
    juce::String toDisplayString2() const;

    /** The point text for an SQL statement or a DOUBLE column: every decimal
        the value has and no trailing zeros ("389.7", "-3", "0.125"). Below 10^9
        a DOUBLE holds such a text exactly enough that the server's cast reads
        back the same value. */
    juce::String toSqlText() const;

    //==============================================================================
    // The same rule in SQL. A stored DOUBLE enters as CAST(x AS DECIMAL(20,6)), a
    // percentage p as p × 0.01 or 1 − p × 0.01 with the exact literal 0.01 (1e-2
    // would be a DOUBLE and make the whole expression inexact), and ROUND(x,2) of
    // such a DECIMAL rounds halves away from zero as this class does. A line net
    // then carries 28 decimals and its VAT 36, within the server's 38. The
    // arguments are columns of the caller's own statement, never outside text.

    /** "CAST(x AS DECIMAL(20,6))". */
    static juce::String sqlValue (const juce::String& column);

    /** A rate column as a factor: "CAST(s AS DECIMAL(20,6))*0.01". */
    static juce::String sqlPercent (const juce::String& column);

    /** A discount column as what it leaves: "(1-CAST(COALESCE(p,0) AS
        DECIMAL(20,6))*0.01)"; a row without a discount (NULL) has none. */
    static juce::String sqlRemainderOfPercent (const juce::String& column);

    /** "ROUND(x,2)": cents, halves away from zero. */
    static juce::String sqlCents (const juce::String& expression);

    //==============================================================================
    /**
        The exact product of decimals, as the server's DECIMAL arithmetic keeps
        it: every factor adds its decimals (a Decimal six, a percentage taken
        as p × 0.01 or 1 − p × 0.01 eight). Products of the same or of
        different decimals can be added. Exact for up to five factors each
        below 10^9 in size (and more factors of smaller values).
    */
    class Product
    {
    public:
        /** Zero with no decimals. */
        Product() = default;

        /** The one factor value. */
        explicit Product (Decimal value);

        /** Times a value. */
        Product& times (Decimal value);

        /** Times p × 0.01 (a VAT rate given in percent). */
        Product& timesPercent (Decimal percent);

        /** Times 1 − p × 0.01 (what is left after a discount given in percent). */
        Product& timesRemainderOfPercent (Decimal percent);

        /** The exact sum. */
        Product operator+ (const Product& other) const;
        Product& operator+= (const Product& other) { return *this = *this + other; }

        /** Rounded to that many decimals (0 to 6), halves away from zero. */
        Decimal rounded (int decimals) const;
        Decimal roundedToCents() const { return rounded (2); }

        /** Every digit, with as many decimals as the product carries (the
            server's text of the same DECIMAL expression). */
        juce::String toString() const;

        /** How many decimals the product carries. */
        int getDecimals() const noexcept { return decimals; }

    private:
        using Integer = boost::multiprecision::int256_t;

        Product (Integer value, int decimals);
        static Integer powerOfTen (int exponent);

        Integer numerator = 0;
        int decimals = 0;
    };

private:
    explicit constexpr Decimal (juce::int64 millionths) noexcept : units (millionths) {}

    juce::int64 units = 0;
};
