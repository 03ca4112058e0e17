#pragma once

#include "records/ListedChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses an article type among the active types that the
    warehouse holds as stored lots (ids below 4), after the translated "Not
    selected" of value 0. The list is read when the row is made and again
    whenever types are stored while it is open. Message thread only.
*/
class TipChoicePropertyComponent : public ListedChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value; a failed query offers "Not
        selected" alone. The caller owns the row. */
    static std::unique_ptr<TipChoicePropertyComponent> create (const juce::Value& value, const juce::String& name);

private:
    TipChoicePropertyComponent (const juce::Value& value, const juce::String& name);

    juce::Array<Entry> readEntries() override;
};
