/*
 * Translates the keys one by one, so caption i belongs to key i.
 */
#include "TranslatedCaptions.h"

juce::StringArray TranslatedCaptions::of (const juce::StringArray& keys)
{
    juce::StringArray captions;
    for (auto& key : keys)
        captions.add (juce::translate (key));
    return captions;
}
