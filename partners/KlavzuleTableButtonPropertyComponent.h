#pragma once

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The settings row that opens the clause list: for choosing first (Close,
    Print, Editing, hidden Select), Editing switches to the editing window
    (Cancel, Save, Edit, Delete, Insert) and Save back. It takes nothing from
    either window and its button text never changes. While a window is open
    the button brings it to the front. Message thread only.
*/
class KlavzuleTableButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** parent: the component over which the list opens (not owned). */
    KlavzuleTableButtonPropertyComponent (const juce::String& label, const juce::String& buttonText,
                                          juce::Component* parent);

    juce::String getButtonText() const override;

private:
    /** Print after Close in the choosing window. */
    void declareButtons (bool editing) override;

    void openList (bool editing) override;

    juce::String buttonText;
};
