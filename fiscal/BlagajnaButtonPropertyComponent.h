#pragma once

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The settings row of the workstation's cash register: its button shows the
    register label of the setting "blagajna" (or "Click to select...") and
    opens the list of the registers of the workstation's premises (setting
    "oznakapp.id") for choosing, from which "Editing" reopens it for editing
    over every register. A register taken there (a click or Return) is written
    to "blagajna" (its label) and "blagajnaid" (its id) at once.

    The button follows the settings, so a register cleared by another row
    (another premises chosen) shows as not chosen once the row is refreshed.
    At most one list window at a time. Message thread only.
*/
class BlagajnaButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** parent: the component over which the list opens (not owned). */
    explicit BlagajnaButtonPropertyComponent (juce::Component* parent);

    /** The setting "blagajna", or the translation of "Click to select..." while it is empty. */
    juce::String getButtonText() const override;

private:
    /** The choosing list (Close, Editing, and a hidden Select) over the
        registers of the premises of "oznakapp.id"; the editing list over
        every register. */
    void openList (bool editing) override;

    /** Stores the selected register (the window stays when none is selected). */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;
};
