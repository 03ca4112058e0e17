#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    A browser of a small list (VAT rates, countries, a partner's bank
    accounts) whose rows are changed in a form window of their own and, unless
    the browser says otherwise, deleted softly at once.

    Editing on: a double click or Edit opens the form of the selected row,
    Insert opens it as a copy of the selected row (or empty), Delete asks and
    deactivates the selected rows; a single click selects a row, or deselects
    the selected one. Editing off (a picker's choosing window): a click selects
    a row, or deselects the selected one, and reports Select (7) to the opener
    either way, so the picker takes the row at once. Cells are never edited in
    place. After a form saved the browser loads its rows again.

    At most one form window at a time; while it is open Insert and Edit do
    nothing. Message thread only.
*/
class CodeListBrowser : public PregledBaze, public MostrelWindowSetup
{
public:
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** Opens the form of the selected row; nothing without one. Always true. */
    bool editAction() override;

    /** Opens the form for a new row, preset from the selected row. Always true. */
    bool insertAction() override;

    /** Asks, then deactivates the selected rows in the database and reloads.
        False with the server's error when the database refused. */
    bool deleteAction() override;

    /** The form window reports: forgotten; its rows reloaded when it saved. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    /** nameColumn: the column the delete question names. */
    CodeListBrowser (const juce::String& sql, int editFlags, const ColumnSpec& layout, const juce::String& nameColumn);

    /** The form of a row (null: the empty record); isNew: Save inserts. */
    virtual std::unique_ptr<MostrelWindowAction> createEditor (const juce::XmlElement* row, bool isNew) = 0;

    /** The translated title of the form window, for a new row or an edited one. */
    virtual juce::String getEditorTitle (bool isNew) const = 0;

private:
    void openEditor (const juce::XmlElement* row, bool isNew);

    juce::String nameColumn;
};
