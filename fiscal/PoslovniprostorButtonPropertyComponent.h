#pragma once

#include "ProstorListener.h"

#include "ui/browser/ColumnSpec.h"
#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The settings row of the workstation's business premises: its button shows
    the premises label of the setting `oznakapp` (or "Click to select...") and
    opens the list of the current premises for choosing; a premises taken
    there (a click or Return) goes to the row's own slot 1 and to slot 1 of the
    target when the target is a ProstorListener, which stores it. The row
    itself writes no setting.

    At most one list window at a time: while it is open the button brings it to
    the front. Message thread only.
*/
class PoslovniprostorButtonPropertyComponent : public TableButtonPropertyComponent, public ProstorListener
{
public:
    /** parent: the component over which the list opens (not owned); target: the
        component told each choice (not owned, may be null). */
    PoslovniprostorButtonPropertyComponent (juce::Component* parent, juce::Component* target);
    ~PoslovniprostorButtonPropertyComponent() override;

    /** The label of the premises shown, or the translation of "Click to select...". */
    juce::String getButtonText() const override;

    /** Opens the choosing list (Close, and a hidden Select). */
    void launchSelect() override;

    /** Premises are changed through their own screens, never as bare table
        rows: the choosing list opens instead. */
    void launchEdit() override;

    /** The list window reports: Select takes its selected premises (and keeps
        the window when none is selected); Close forgets the window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The current version of every premises that is not deleted: for each
        label its row with the highest id, when that row is active. */
    static const juce::String& listQuery();

    /** The column layout of the list: header keys "prostor_" + column. */
    static const ColumnSpec& getListLayout();

private:
    void show (const fubprem& record);

    juce::Component::SafePointer<juce::Component> target;
    juce::String buttonText;
};
