#pragma once

#include "model.h"

#include "data/session/ListEdits.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>
#include <vector>

/**
    A form row that chooses a bottle model: its Value holds the chosen model's
    id. The active models are offered in the order the server returns them,
    under their labels trimmed of blanks; each item carries the full model with
    its unit. The list is read when the row is made and again whenever models
    are stored while it is open (a model added in the models window shows at
    once), the chosen id staying chosen. Message thread only.
*/
class ModelChoicePropertyComponent : public MostrelChoicePropertyComponent,
                                     private ListEdits::Listener,
                                     private juce::Value::Listener
{
public:
    /** A new row labelled name, bound to value, over the active models read on
        a connection of its own; a failed query gives a row without items. The
        caller owns the row. */
    static std::unique_ptr<ModelChoicePropertyComponent> loadAndCreate (juce::Value& value, const juce::String& name);

    ~ModelChoicePropertyComponent() override;

    /** The chosen model as it was read (its label as stored, untrimmed); the
        empty model (with a warning in the log) when the Value holds no loaded
        id. */
    model getIDN() const;

    /** How many models the row offers besides the placeholder. */
    int getNumModels() const noexcept;

    /** Reads the active models again and offers them. */
    void reload();

    void setIndex (int newIndex) override;
    int getIndex() const override;

private:
    ModelChoicePropertyComponent (juce::Value& value, const juce::String& name);

    void listEdited (const juce::String& table) override;
    void valueChanged (juce::Value&) override;

    juce::Value chosen;
    juce::Array<juce::var> ids;
    std::vector<model> records;
};
