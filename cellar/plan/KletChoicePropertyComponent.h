#pragma once

#include "KletRecord.h"

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses a cellar among all of them, deleted ones too,
    behind a first entry "Not selected" (0): its Value holds the chosen
    cellar's id. The reports use it. Message thread only.
*/
class KletChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled label, bound to value, over the cellars read on a
        connection of its own (a failed query offers only "Not selected"). The
        caller owns the row. */
    static std::unique_ptr<KletChoicePropertyComponent> loadAndCreate (const juce::Value& value,
                                                                       const juce::String& label);

    /** texts and values are parallel: the entry shown and the id it stands for. */
    KletChoicePropertyComponent (const juce::Value& value, const juce::String& label, const juce::StringArray& texts,
                                 const juce::Array<juce::var>& values);
    ~KletChoicePropertyComponent() override;

    /** The Value becomes the id of entry index; outside the entries a void value. */
    void setIndex (int index) override;

    /** The entry whose id the Value holds; -1 when none. */
    int getIndex() const override;

    /** The chosen entry's text; empty when none is chosen (logged). */
    juce::String getText() const;

    /** The chosen cellar: the Value as its id, the entry's text as its name,
        not active. "Not selected" gives id 0. */
    ::klet getKlet() const;

private:
    juce::Value value;
    juce::Array<juce::var> values;
};
