#pragma once

#include <juce_core/juce_core.h>

#include <limits>

/**
    Texts of a bank statement as the database keeps them, so that what the
    import looks for is exactly what it stored.
*/
class BankaText
{
public:
    /** The text cut to its first maxChars characters, as a column of that
        width keeps it. A character the column cannot hold is refused where
        the text is read or typed, before it comes here. */
    static juce::String forColumn (const juce::String& text, int maxChars = std::numeric_limits<int>::max());
};
