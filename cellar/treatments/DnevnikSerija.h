#pragma once

#include "SerijaListener.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

#include <memory>

/**
    The history of a batch: the journal rows that lead to it. They are the
    rows that moved, treated, lost or entered the batch's wines, the batch's
    bottlings and the documents and article movements of its bottles, less
    the bottlings of other batches, the wine operations after the batch's last
    bottling and the rows whose wine cannot be followed through the vessels to
    one of its bottlings. Each row shows its date, operation, a one-line
    description and the user. Read-only; prints itself on landscape pages.

    Give it a batch through its SerijaListener slot 1, then reloadData. The
    batch browser opens it; the report window hosts it as a report. Message
    thread only; the window's button bar owns it.
*/
class DnevnikSerija : public PregledBaze, public MostrelWindowSetup, public SerijaListener, public PorociloPogoj
{
public:
    /** The history over sql + " WHERE 0": every column, no rows. */
    explicit DnevnikSerija (const juce::String& sql);
    ~DnevnikSerija() override;

    /** The history query without its WHERE part; it ends with a blank. */
    static juce::String getSql();

    /** The column layout: header keys "dnevnikserija_" + column. */
    static const ColumnSpec& getLayout();

    /** Takes the batch of slot 1 and makes the lists of its id and its wines;
        does not reload. A batch id of 0 or below empties both lists. */
    void setSerijaIDN (const serija& batch, int which) override;

    /** Runs the history query for the batch and drops the rows that do not
        lead to it. Without a batch the table keeps its rows. */
    void reloadData() override;

    /** This history's own condition for the lists of batch ids and wine ids
        ("(1,2)"): the journal rows that name one of the wines or the batch. */
    static juce::String getCondition (const juce::String& serije, const juce::String& vina);

    /** The WHERE part: the conditions, then this history's own. */
    juce::String getPogoj() override;

    /** Opens the print dialog (landscape A4). */
    bool printAction() override;
    using MostrelWindowAction::printAction;

    /** Footer, page header, title, the table and the closing block. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    bool usesStartDate() override { return false; }
    bool usesEndDate() override { return false; }
    bool usesSerija() override { return true; }
    bool usesStranka() override { return false; }
    bool usesArtikel() override { return false; }
    bool usesSkladisce() override { return false; }
    bool usesKlet() override { return false; }
    bool hasOwnPrint() override { return true; }

    /** The SQL lists of the batch's id and of its wines' ids ("(3)", "(4,7)");
        empty without a batch. */
    const juce::String& getSerijaIds() const noexcept { return serijaIds; }
    const juce::String& getVinoIds() const noexcept { return vinoIds; }

    /** Sets both lists as they stand (for the empty history's "()"). */
    void setIdLists (const juce::String& serije, const juce::String& vina);

private:
    void dropUnlinkedRows();

    juce::String serijaIds;
    juce::String vinoIds;
    /** Whether the batch has composition rows: without them nothing leads to it. */
    bool hasWines = false;
};

/** A history with no batch (both lists "()"), owned by the caller. */
std::unique_ptr<DnevnikSerija> createDnevnikSerija();
