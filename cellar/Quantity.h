#pragma once

#include <juce_core/juce_core.h>

#include <compare>

/**
    A volume of wine in litres (or a mass of grapes in kilograms), held exactly
    as a whole number of hundredths, as Decimal holds money. Every posting,
    split, rest, maximum and stock check of the cellar works in this type: what
    moves, what is lost, what is left and what a form allows. So a rest is
    either a true zero or at least 0.01, never a rounding error, and whatever a
    vessel holds can be taken out to the last hundredth.

    A double enters only where a value is read from a row, a slider or a form
    field, and leaves only where it is written back, both by one rule: the
    absolute value times 100 plus 0.5, cut to a whole number, the sign kept
    (12.345 -> 12.35; 1.005 -> 1.00, as binary floating point holds 1.005). A
    volume is shown and written into SQL with exactly two decimals and a point.
    Article counts are written as whole numbers rounded down. A plain value;
    safe on any thread.
*/
class Quantity
{
public:
    /** Zero. */
    constexpr Quantity() noexcept = default;

    /** The decimals a quantity keeps. */
    static constexpr int decimals = 2;

    /** That many hundredths. */
    static constexpr Quantity fromHundredths (juce::int64 hundredths) noexcept { return Quantity (hundredths); }

    /** A value read from a row, a slider or a form field, by the rule above;
        infinity and NaN give zero. */
    static Quantity fromLitres (double litres) noexcept { return Quantity (hundredths (litres)); }

    /** The whole hundredths. */
    constexpr juce::int64 inHundredths() const noexcept { return units; }

    /** The value for a slider or a double field (hundredths / 100). */
    double toLitres() const noexcept { return (double) units / 100.0; }

    /** The SQL text: exactly two decimals and a point ("12.50", "-0.05"). */
    juce::String toSql() const;

    constexpr bool isZero() const noexcept { return units == 0; }
    constexpr bool isNegative() const noexcept { return units < 0; }
    constexpr bool isPositive() const noexcept { return units > 0; }

    //==============================================================================
    constexpr Quantity operator+ (Quantity other) const noexcept { return Quantity (units + other.units); }
    constexpr Quantity operator- (Quantity other) const noexcept { return Quantity (units - other.units); }
    constexpr Quantity operator-() const noexcept { return Quantity (-units); }
    constexpr Quantity& operator+= (Quantity other) noexcept { return *this = *this + other; }
    constexpr Quantity& operator-= (Quantity other) noexcept { return *this = *this - other; }

    constexpr auto operator<=> (const Quantity&) const noexcept = default;

    /** The share part × whole / of, rounded to the hundredth once, halves away
        from zero (a wine's part of a transfer); zero when `of` is zero. Exact
        while part × whole stays below about 9 × 10^18 hundredths squared. */
    static Quantity share (Quantity part, Quantity whole, Quantity of) noexcept;

    //==============================================================================
    // The rule itself, for the edges that keep doubles (prices in the same
    // columns, values logged).

    /** The volume in whole hundredths, sign kept (12.345 -> 1235, 1.005 -> 100). */
    static juce::int64 hundredths (double volume) noexcept;

    /** The volume rounded to two decimals (hundredths / 100). */
    static double round2 (double volume) noexcept { return fromLitres (volume).toLitres(); }

    /** The volume as SQL text with exactly two decimals and a point ("12.50"). */
    static juce::String toSql2 (double volume) { return fromLitres (volume).toSql(); }

    /** A count as SQL text, rounded down ("2" for 2.7). */
    static juce::String countToSql (double count);

private:
    constexpr explicit Quantity (juce::int64 hundredths) noexcept : units (hundredths) {}

    juce::int64 units = 0;
};
