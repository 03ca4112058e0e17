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
    ~BlagajnaButtonPropertyComponent() override;

    /** The setting "blagajna", or the translation of "Click to select..." while it is empty. */
    juce::String getButtonText() const override;

    /** Opens the choosing list (Close, Editing, and a hidden Select) over the
        registers of the premises of "oznakapp.id". */
    void launchSelect() override;

    /** Opens the editing list (Close, Edit, Delete, Insert) over every register. */
    void launchEdit() override;

    /** The list window reports: Select stores its selected register (and keeps
        the window when none is selected); the base handles the rest. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
};
