#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

/**
    The browser of the imported bank statements of a period, the only report
    of the bank window. The window empties the condition list, gives both
    dates ("%Y-%m-%d %H:%M:%S", the end exclusive) and reloads; without dates
    every statement is listed. A double click opens the statement's
    transactions in a window of their own, one at a time; the browser reloads
    when that window closes with anything but Close. Message thread only.
*/
class BIzpisek : public PregledBaze, public PorociloPogoj, public MostrelWindowSetup
{
public:
    /** opener (the bank window) becomes the parent of the transactions window. */
    explicit BIzpisek (juce::Component* opener);
    ~BIzpisek() override;

    static const juce::String& getQueryTemplate();
    static const ColumnSpec& getLayout();

    /** Adds "datum>='date'" and keeps the date. */
    void setStartDate (const juce::String& date) override;

    /** Adds "datum<'date'" (the end is exclusive) and keeps the date. */
    void setEndDate (const juce::String& date) override;

    /** The pieces joined by " AND " ("1" without any), then the row limit. */
    juce::String getPogoj() override;

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }

    /** Sets the title with the period (the day before the exclusive end) and
        runs the query of the conditions. */
    void reloadData() override;

    /** A double click opens the row's transactions; a click on the chosen row
        lets it go. */
    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;

    /** The picked row is also the table's selected one. */
    void pickRow (int rowNumber, juce::XmlElement* row) override;

    /** Opens the transactions of the chosen statement with Close, Edit and
        Search, unless a transactions window is open or no row is chosen; true. */
    bool launchTransakcije();

    /** The transactions window closed: forgets it, and reloads unless it was
        closed with Close. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::Component* opener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BIzpisek)
};
