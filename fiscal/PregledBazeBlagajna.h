#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/FormEditedBrowser.h"

/**
    The list of the present cash registers with the label of their premises,
    of one premises or of all.

    Opened for editing, it adds a register (the selected one, if any, serving
    as a template), edits one in the register form (AddBlagajna) and deletes
    one (its row gets `active` 0). Opened for choosing, it behaves as every
    browser does (a click or Return takes a row). After a form window reports
    back the list loads again.

    At most one form window at a time. Message thread only; the window's button
    bar owns the list.
*/
class PregledBazeBlagajna : public FormEditedBrowser
{
public:
    /** editFlags: 1 editing, 0 choosing. parent: the component the forms are
        opened for (not owned). premisesId: the registers of that premises;
        below 0 every register. Loads the rows at once. */
    PregledBazeBlagajna (int editFlags, juce::Component* parent, int premisesId);
    ~PregledBazeBlagajna() override;

    /** The list's query, restricted to one premises for an id from 0 up. */
    static juce::String listQuery (int premisesId);

    /** The column layout: header keys "blagajna_" + column. */
    static const ColumnSpec& getListLayout();

    //==============================================================================
    /** Refreshes the rows shown and repaints; the query does not run again. */
    void updateTableContent() override;

    /** Opens the form of a new register, from the selected one when there is one. */
    bool insertAction() override;

    /** Opens the form of the selected register; refused in a box without one. */
    bool editAction() override;

    /** Asks, then deletes the selected registers (`active` 0). */
    bool deleteAction() override;

    /** The form window reports: the list forgets it and loads again. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openForm (const juce::XmlElement* row, bool asNew, const juce::String& title);

    juce::Component::SafePointer<juce::Component> parent;
};
