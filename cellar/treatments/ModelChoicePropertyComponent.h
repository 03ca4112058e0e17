#pragma once

#include "model.h"

#include "ui/MostrelChoicePropertyComponent.h"

#include <memory>
#include <vector>

/**
    A form row that chooses a bottle model: its Value holds the chosen model's
    id. The active models are offered in the order the server returns them,
    under their labels trimmed of blanks; each item carries the full model with
    its unit. The list is read once, when the row is made. Message thread
    only.
*/
class ModelChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value, over the active models read on
        a connection of its own; a failed query gives a row without items. The
        caller owns the row. */
    static std::unique_ptr<ModelChoicePropertyComponent> loadAndCreate (juce::Value& value, const juce::String& name);

    /** The chosen model as it was read (its label as stored, untrimmed); the
        empty model (with a warning in the log) when the Value holds no loaded
        id. */
    model getIDN() const;

private:
    ModelChoicePropertyComponent (juce::Value& value, const juce::String& name, const juce::StringArray& labels,
                                  const juce::Array<juce::var>& ids, std::vector<model> records);

    juce::Value chosen;
    juce::Array<juce::var> ids;
    std::vector<model> records;
};
