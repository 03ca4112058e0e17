#pragma once

#include "ui/browser/ColumnSpec.h"
#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The settings row of the workstation's cash register: its button shows the
    register label of the setting `blagajna` (or "Click to select...") and
    opens the list of the registers of the workstation's premises (setting
    `oznakapp.id`) for choosing; a register taken there (a click or Return) is
    written to `blagajna` (its label) and `blagajnaid` (its id).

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

    /** The setting `blagajna`, or the translation of "Click to select..." while it is empty. */
    juce::String getButtonText() const override;

    /** Opens the choosing list (Close, and a hidden Select) over the registers
        of the premises of `oznakapp.id`. */
    void launchSelect() override;

    /** Registers are changed through their own screens, never as bare table
        rows: the choosing list opens instead. */
    void launchEdit() override;

    /** The list window reports: Select stores its selected register (and keeps
        the window when none is selected); Close forgets the window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The active registers of one premises, with the premises label. */
    static juce::String listQuery (int premisesId);

    /** The column layout of the list: header keys "blagajna_" + column. */
    static const ColumnSpec& getListLayout();
};
