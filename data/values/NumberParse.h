#pragma once

#include <juce_core/juce_core.h>

/**
    Numbers typed by the user, read back with the decimal separator of the
    interface language (the translation of "decimalna_vejica"); the companions
    of formatNumber in NumberFormat.h. A text that does not start with a number
    reads as 0. Safe on any thread.
*/

/** The text with the translated separator replaced by a point, then cut (not
    rounded) after the given number of decimals, read as a double. */
double parseNumber (const juce::String& text, int decimals);

/** parseNumber with 2 decimals: money and quantities. Writing a value with
    formatNumber2 and reading it back with this is the program's rounding. */
double parseNumber2 (const juce::String& text);

/** parseNumber with 4 decimals: analysis values and prices per litre. */
double parseDecimal4 (const juce::String& text);

/** The text with the translated separator replaced by a point, read as a double. */
double stringToDouble (const juce::String& text);

/** stringToDouble rounded down to a whole number (still a double): counts of pieces. */
double stringToFloor (const juce::String& text);

/** The number rounded down, written as a decimal integer (2.7 -> "2", -2.5 -> "-3"),
    with all its digits however large; empty for infinity or NaN, which have no
    digits to write (so a caller building SQL or a count sees that it has none). */
juce::String doubleToIntString (double value);
