#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** The number texts the user sees, with the decimal separator of the
    interface language (the translation of "decimalna_vejica").

    With 1 to 6 decimals a value below 1e20 in size is written in fixed notation
    with all its digits (2e17 -> 200000000000000000.00), halves rounded away
    from zero as binary floating point gives them (1.005 -> 1.00); any other
    count of decimals or a larger value gives the general stream form
    (1234567 -> 1.23457e+06, 1e21 -> 1e+21). Safe on any thread. */
juce::String formatNumber (double value, int decimals);

/** formatNumber with 2 decimals: money, quantities, percentages. */
juce::String formatNumber2 (double value);

/** formatNumber with 0 decimals: the short general form, not an integer. */
juce::String formatNumber0 (double value);

/** Reads a list of record keys kept as text such as "(3, 5, 7)": outer blanks,
    brackets and commas are dropped, pieces split at white space and read as
    strtol reads them; duplicates are dropped, first appearance kept. */
std::vector<int> parseIdList (const juce::String& text);
