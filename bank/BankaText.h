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
    /** The text with every character beyond the Basic Multilingual Plane (an
        emoji, say) replaced by U+FFFD, which a `utf8` column can hold (the
        server would store each of its bytes as "?"), then cut to its first
        maxChars characters, as a column of that width keeps it. */
    static juce::String forColumn (const juce::String& text, int maxChars = std::numeric_limits<int>::max());
};
