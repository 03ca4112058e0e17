#pragma once

#include "ProstorListener.h"

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row showing one business premises: its button shows the premises
    label (or "Click to select...") and opens the premises list for choosing,
    from which "Editing" reopens it for editing. A premises taken there (a
    click or Return) goes to the row's own slot 1 and to slot 1 of the target
    when the target is a ProstorListener: the settings page stores it as the
    workstation's premises, the cash-register form keeps it until it saves.
    The row itself writes no setting.

    At most one list window at a time: while it is open the button brings it to
    the front. Message thread only.
*/
class PoslovniprostorButtonPropertyComponent : public TableButtonPropertyComponent, public ProstorListener
{
public:
    /** The settings page's row: shows the premises of the settings
        "oznakapp.id" and "oznakapp". parent: the component over which the list
        opens (not owned); target: the component told each choice (not owned,
        may be null). */
    PoslovniprostorButtonPropertyComponent (juce::Component* parent, juce::Component* target);

    /** A form's row: shows the premises of that label and id. */
    PoslovniprostorButtonPropertyComponent (juce::Component* parent, const juce::String& label, int premisesId,
                                            juce::Component* target);

    /** The label of the premises shown, or the translation of "Click to select...". */
    juce::String getButtonText() const override;

private:
    void openList (bool editing) override;

    /** Takes the selected premises (the window stays when none is selected). */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    void show (const fubprem& record);

    juce::Component::SafePointer<juce::Component> target;
    juce::String buttonText;
};
