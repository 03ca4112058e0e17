#pragma once

#include <juce_core/juce_core.h>

/**
    The number forms of stock movements. Wine volumes are kept to hundredths of
    a litre: a volume is rounded by taking its absolute value times 100 plus 0.5,
    cutting that to a whole number and keeping the sign, which is also how it is
    shown and written into SQL. Article counts are written as whole numbers
    rounded down. The arithmetic itself stays in doubles, as the stored columns
    are. Safe on any thread.
*/
class Quantity
{
public:
    /** The volume in whole hundredths, sign kept (12.345 -> 1235, 1.005 -> 100). */
    static juce::int64 hundredths (double volume);

    /** The volume rounded to two decimals (hundredths / 100). */
    static double round2 (double volume);

    /** The volume as SQL text with exactly two decimals and a point ("12.50"). */
    static juce::String toSql2 (double volume);

    /** Whether what is left of a volume is too little to keep a stock row for:
        the whole part of rest x 100 is 0 or less (a negative rest included). */
    static bool isUnderOneHundredth (double rest);

    /** A count as SQL text, rounded down ("2" for 2.7). */
    static juce::String countToSql (double count);
};
