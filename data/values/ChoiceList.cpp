/*
 * Fills and searches two parallel lists: add extends both together, so an index that indexOfValue
 * finds among the values also fits the captions.
 */
#include "ChoiceList.h"

void ChoiceList::add (const juce::String& caption, const juce::var& value)
{
    captions.add (caption);
    values.add (value);
}

int ChoiceList::indexOfValue (const juce::var& value) const
{
    for (int i = 0; i < values.size(); ++i)
        if (values.getReference (i) == value)
            return i;
    return -1;
}

juce::String ChoiceList::getCaptionFor (const juce::var& value) const
{
    const int index = indexOfValue (value);
    return index >= 0 ? captions[index] : juce::String();
}
