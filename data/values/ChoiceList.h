#pragma once

#include <juce_core/juce_core.h>

/**
    Captions and the values they stand for, two parallel lists of the same
    length and order: what a choice row offers, and how a stored code finds its
    caption. A plain value type; safe on any thread.
*/
class ChoiceList
{
public:
    ChoiceList() = default;

    /** Appends one entry. */
    void add (const juce::String& caption, const juce::var& value);

    /** The caption of the first entry whose value equals the given one, or an
        empty text when no entry has it. */
    juce::String getCaptionFor (const juce::var& value) const;

    /** The position of the first entry with that value, or -1. */
    int indexOfValue (const juce::var& value) const;

    int size() const noexcept { return captions.size(); }

    juce::StringArray captions;
    juce::Array<juce::var> values;
};
