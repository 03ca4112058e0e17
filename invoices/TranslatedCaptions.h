#pragma once

#include <juce_core/juce_core.h>

/**
    The captions a choice row shows for the translation keys of its entries,
    while the row keeps the keys themselves as the entries' texts.
*/
class TranslatedCaptions
{
public:
    /** The translation of each key, in the keys' order. */
    static juce::StringArray of (const juce::StringArray& keys);
};
