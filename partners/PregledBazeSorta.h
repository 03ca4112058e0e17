#pragma once

#include "ColourV.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/FormEditedBrowser.h"

class SortaEdit;

/**
    The browser of the active grape varieties (name, short name, colour as a
    swatch, kind of wine), sorted by name, with type-ahead on the name.

    Editing on: a double click or Edit opens the variety form of the selected
    row, Insert an empty one, Delete asks and deactivates the selected rows at
    once. A Save in the form is written at once; only when it was stored does
    the form close, the browser reload with the saved variety selected, and
    report Select (7) to its own opener, so a picker that opened it takes that
    variety. A Save the server refuses keeps the form open with the reason.
    Editing off (a picker's choosing window): a click or Return chooses.

    At most one form at a time; while it is open Edit and Insert do nothing.
    Message thread only; the window's button bar owns the browser.
*/
class PregledBazeSorta : public FormEditedBrowser
{
public:
    /** editing: edit, insert and delete through the form; otherwise choosing.
        Loads the rows at once. */
    explicit PregledBazeSorta (bool editing);
    ~PregledBazeSorta() override;

    /** The column layout: header keys "sorta_" + column. */
    static const ColumnSpec& getLayout();

    /** The cell component of the colour column: the existing one when it is a
        swatch, otherwise a new swatch (the existing component is deleted);
        either way set to the row. The table owns what it returns. */
    static ColourV* refreshColourCell (juce::Component* existing, PregledBaze& owner, int row);

    /** Asks, then deactivates the selected varieties and reloads. False with
        "ni izbrane sorte" without a selection, or with the server's error. */
    bool deleteAction() override;

    /** Opens the form of the selected variety. False with "ni izbrane sorte"
        without one; nothing while a form is open. */
    bool editAction() override;

    /** Opens the form of a new variety; nothing while a form is open. Always true. */
    bool insertAction() override;

    /** The swatch for the colour column (id 4), nothing for the others. */
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existing) override;

    /** The form reports: Save writes its row, Cancel closes it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openForm (std::unique_ptr<SortaEdit> form, const juce::String& title, int saveCommand);
    int storeNew (const juce::XmlElement& formRow);
    int storeEdited (const juce::XmlElement& formRow);
};
