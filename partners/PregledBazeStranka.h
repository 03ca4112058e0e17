#pragma once

#include "records/stranka.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/FormEditedBrowser.h"

/**
    The browser of the active partners whose kinds meet a mask, names
    ascending, with type-ahead on the name. The main window opens it for every
    kind with editing on; the partner pickers open it for choosing (a click or
    Return takes a row) or for editing.

    Editing on: a double click or Edit opens the partner form (EditStranka) of
    the selected row, Insert the new-partner form (AddStranka) preset from the
    selected row, Delete asks and deactivates the selected rows at once; the
    company and the current user are never deleted. After a form saved, the
    list loads again with the saved partner selected. Cells are never edited in
    place. At most one form window at a time.

    Message thread only; the window's button bar owns it.
*/
class PregledBazeStranka : public FormEditedBrowser
{
public:
    /** Loads the partners with any kind bit of the mask (1 own side, 2 grower,
        4 supplier, 8 buyer, 16 consignment partner; 31 every kind). editing:
        on for the partner forms, off for choosing. */
    PregledBazeStranka (int kindMask, bool editing);
    ~PregledBazeStranka() override;

    /** The kind mask the browser was made with. */
    int getKindMask() const noexcept { return kindMask; }

    //==============================================================================
    /** The active partner of that id, read with the partner query on the data
        object given (its current result is replaced); the empty record (id -1)
        for an id not above 0, without a data object, or when no active partner
        has the id ("WARNING: no stranka %d" logged). */
    static stranka getStrankaDetails (SQLtoXml* data, int id);

    /** The tax number a partner form stores for the record's `davcna`, VAT flag,
        country code and EU flag: an unregistered partner in an EU country loses
        the letters before the first digit; a registered one in an EU country
        gets its country's prefix (ATU for Austria, EL for Greece, the code before
        the whole text for Cyprus, Ireland, the Netherlands, Poland, Spain and
        Great Britain unless it is there already, otherwise the code before the
        digits); any other number stays as typed, trimmed. */
    static juce::String popraviDavcno (const stranka& record);

    /** The title of a partner window for a mask: the translated kind of the
        lowest of its five kind bits, "stranka" for a mask without one. */
    static juce::String getStrankaTitle (int kindMask);

    /** The column layout: header keys "stranka_" + column. */
    static const ColumnSpec& getLayout();

    //==============================================================================
    void updateTableContent() override;

    /** Asks, then deactivates the selected partners; refused with "ne mores
        izbrisat firme" when one of them is the company or the current user, and
        with "ni izbrane stranke" when none is selected. */
    bool deleteAction() override;

    bool cancelAction() override;

    /** Opens the partner form of the selected row; false with "ni izbrane
        stranke" without one. */
    bool editAction() override;

    /** Opens the new-partner form, preset from the selected row when there is one. */
    bool insertAction() override;

    /** A form window reports: after a save the rows load again, the saved
        partner selected; the window is forgotten in every case. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openForm (bool editing);

    int kindMask;
    juce::WeakReference<MWindow> addWindow, editWindow;
};
