#pragma once

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses an article type among the active types that the
    warehouse holds as stored lots (ids below 4), after the translated "Not
    selected" of value 0. The list is read once, when the row is made.
*/
class TipChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value; a failed query offers "Not
        selected" alone. The caller owns the row. */
    static std::unique_ptr<TipChoicePropertyComponent> create (const juce::Value& value, const juce::String& name);

private:
    TipChoicePropertyComponent (const juce::Value& value, const juce::String& name, const juce::StringArray& choices,
                                const juce::Array<juce::var>& values);
};
