/*
 * Limits text length in characters, not bytes.
 */
#include "BankaText.h"

juce::String BankaText::forColumn (const juce::String& text, int maxChars)
{
    // Shorter text stays whole; maxChars below 1 gives an empty string.
    return text.substring (0, maxChars);
}
