#pragma once

#include "klet.h"

#include "ui/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses a cellar: its Value holds the chosen cellar's id,
    0 for the first entry, the translated "Not selected". Every cellar of the
    table is offered (a deleted one too: a report may ask for a past date), in
    the order the server returns them. The list is read once, when the row is
    made. Message thread only.
*/
class KletChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value, over the cellars read on a
        connection of its own; a failed query offers "Not selected" alone.
        The caller owns the row. */
    static std::unique_ptr<KletChoicePropertyComponent> loadAndCreate (juce::Value& value, const juce::String& name);

    /** A row over the given entries (texts and cellar ids, parallel), bound to value. */
    KletChoicePropertyComponent (juce::Value& value, const juce::String& name, const juce::StringArray& texts,
                                 const juce::Array<juce::var>& ids);

    /** The chosen cellar (id and name); id 0 and "Not selected" for the first
        entry, the empty cellar (id -1) when the value names no entry. */
    klet getKlet() const;

    void setIndex (int index) override;
    int getIndex() const override;

private:
    juce::Value chosen;
    juce::Array<juce::var> ids;
};
