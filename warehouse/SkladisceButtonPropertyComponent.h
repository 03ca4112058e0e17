#pragma once

#include "ArtikelButtonPropertyComponent.h"

/**
    A form row whose button opens the read-only warehouse plan to pick a
    warehouse: Select there hands the warehouse the plan shows (whether a lot
    is selected or not) to slot 1 of the parent's SkladisceListener (when the
    parent is one) and shows its name on the button. "Editing" opens the
    warehouse editor instead, whose Select does the same and whose Save brings
    the plan back. Message thread only.
*/
class SkladisceButtonPropertyComponent : public ArtikelButtonPropertyComponent
{
public:
    SkladisceButtonPropertyComponent (const juce::String& buttonText, const juce::String& label,
                                      juce::Component* parent);

private:
    /** The plan: "Close" 0, "Editing" 3, "Select" 7; the editor: "Close" 0,
        "Save" 4, "Select" 7. */
    void declareButtons (bool editing) override;

    /** The warehouse the window's plan shows, whether a lot is selected or
        not; a window without a plan clears the button. Closes either way. */
    bool takePick (MWindow& window) override;
};
