#pragma once

#include "serija.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    The browser of the live batches, optionally from a minimum vintage on,
    newest first. It opens the new-batch form (with or without the count row),
    the form of the selected batch and the batch's history, one child window at
    a time; a batch saved from a form moves the minimum vintage to the batch's
    vintage, so the new batch is listed. Delete, after asking, takes the batch
    out of use (its row stays with `active` 0). With editing off (a picker's
    window) one click on a row hands it to the picker.

    Its static operations re-read a batch and tell whether it changed since a
    screen took its copy; the screens that write into a batch run them inside
    their locked section (see serija::addLockTables).

    Message thread only; the window's button bar owns the browser.
*/
class PregledBazeSerija : public PregledBaze, public MostrelWindowSetup
{
public:
    /** The batches of minimumLetnik and later (-1: all of them), with the edit
        flags (0 for a picker's window); countForm: new batches get the count
        row. Loads the rows at once. */
    PregledBazeSerija (int minimumLetnik, int editFlags, bool countForm);

    ~PregledBazeSerija() override;

    /** The column layout: header keys "serija_" + column. */
    static const ColumnSpec& getLayout();

    /** The browser's query for the minimum vintage (-1: none). */
    static juce::String getQuery (int minimumLetnik);

    //==============================================================================
    void reloadData() override;
    void setEditMode (int flags) override;

    /** Asks, then deactivates the selected batch. False with no row or when declined. */
    bool deleteAction() override;

    /** 16 opens the history (moreAction), 6 a new-batch form, 3 (while
        editing) the form of the selected batch; the others go to the browser. */
    bool buttonAction (int command) override;
    bool cancelAction() override;
    bool editAction() override;
    bool insertAction() override;

    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** A saved batch form moves the minimum vintage and reloads; the child is forgotten. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the history of the selected batch. Always true. */
    virtual bool moreAction();

    //==============================================================================
    /** Re-reads the live batch of the record's id on the data object (a
        connection of its own when null). False when the query failed or found
        no live row; the record is then unchanged. */
    static bool reloadSerija (serija& batch, SQLtoXml* data);

    /** Whether the two batches agree in every field a bottling relies on; the
        first difference is logged. Labels of the model and quality are not compared. */
    static bool compare (const serija& a, const serija& b);

    /** True when the batch changed in the database since the caller's copy was
        taken; the fresh batch then goes to an owner that is a SerijaListener,
        slot 1. A batch deleted meanwhile (no live row found) counts as changed.
        A failed query counts as no change. */
    static bool reloadCompareSet (const serija& batch, SQLtoXml* data, juce::Component* owner);

    int getMinimumLetnik() const noexcept { return minimumLetnik; }
    MWindow* getChildWindow() const { return childWindow.get(); }

private:
    enum class ReadResult
    {
        noAnswer,
        noRow,
        found
    };

    static ReadResult readSerija (serija& batch, SQLtoXml* data);

    int minimumLetnik = -1;
    bool countForm = false;
};
