#pragma once

#include "model.h"

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row whose button opens the bottle-model browser for editing (the
    general settings page has one). Its choosing window, when something opens
    it, takes a model by Select and shows its label on the button. Save in the
    editing window closes it and opens it afresh, so the list is shown as
    stored. At most one window at a time; while it is open the button brings it
    to the front. Message thread only.
*/
class ModelButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** buttonText: shown until a model is chosen; name: the row's label;
        owner: the component over whose window the browser opens (not owned). */
    ModelButtonPropertyComponent (const juce::String& buttonText, const juce::String& name, juce::Component* owner);

    juce::String getButtonText() const override;

    /** Keeps the model; the button shows its label, or the translated
        "Izberi steklenico" for an id below 1. */
    void setModel (const model& record);

    /** A copy of the last chosen model (id -1 until one is chosen). */
    model getModel() const { return chosen; }

private:
    /** The choosing window (Close, Editing, hidden Select) or the editing one
        (Cancel, Save, Edit, Delete, Insert). */
    void openList (bool editing) override;

    /** Takes the selected model (the window stays when none is selected). */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    model chosen;
    juce::String buttonText;
};
