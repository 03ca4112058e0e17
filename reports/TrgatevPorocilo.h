#pragma once

#include "partners/StrankaListener.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

/**
    The harvest report: one row per harvest intake and vessel it filled, with
    its grower, plot, variety, date, the mass taken in, the volume poured into
    the vessel and the yield in percent, for the period and (optionally) one
    grower of partner slot 1. Printed, it fills the harvest declaration forms:
    one per plot, then one per variety listing the same lines by their
    document codes. Report type 2 of the report window. Message thread only.
*/
class TrgatevPorocilo : public PregledBaze, public PorociloPogoj, public StrankaListener
{
public:
    /** An empty table (the query's columns) until the first reload. */
    TrgatevPorocilo();

    /** The SELECT without WHERE: tid, kmgmid, naziv, parcela, sorta, datum,
        masa, volumen, ratio, opomba, pid, parid, sid; an intake whose wine went
        into several vessels gives one row per movement into a vessel. Built
        once, read-only after. */
    static const juce::String& sqlTemplate();

    /** Headers "porocilo_trgatevporocilo_" + column; the ids are hidden; masa
        and volumen are totalled, and the total ratio is volumen over masa (a
        plain quotient, while the rows show per cent). */
    static const ColumnSpec& columnSpec();

    /** The title with the period (its last day, not the exclusive end), then
        the query ordered by grower and plot. */
    void reloadData() override;

    /** Appends "t.active>0" and the chosen grower (id above 1), then joins
        the conditions. */
    juce::String getPogoj() override;

    /** Store the date; a date that is not empty also adds its condition on
        the journal date (start included, end excluded). */
    void setStartDate (const juce::String& date) override;
    void setEndDate (const juce::String& date) override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }
    bool usesStranka() override { return true; }
    bool usesSerija() override { return false; }
    bool usesArtikel() override { return false; }
    bool usesSkladisce() override { return false; }
    bool usesKlet() override { return false; }
    int getStrankaKind() override { return 2; }
    juce::String getStrankaLabel() override;
    bool hasOwnPrint() override { return true; }

    bool hasPrintTable() override { return false; }
    bool hasPrintStats() override { return false; }
    bool hasGroupExport() override { return false; }

    /** The harvest forms of the lines to print (the selected rows, else every
        row not deleted); each printed line gets its document code in
        "sifradokumenta". Without a target it only counts; returns the pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrgatevPorocilo)
};
