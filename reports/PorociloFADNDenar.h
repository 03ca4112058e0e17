#pragma once

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

/**
    The money side of the farm-accountancy (FADN) figures of a period: every
    line of every issued invoice (types 0 and 2) and received invoice (types
    10 and 12) of status 30 and later whose VAT date lies in the period, its
    gross amount as a receipt (issued) or an expenditure (received), with the
    VAT rate, quantity, unit, the line's kind as its activity and, for bottled
    wine, the wine's colour. The rows are numbered from 1 in date order.

    A line's gross is its net rounded to cents over exact decimals plus its VAT,
    the rounded net times the rate, rounded to cents. The statistics give the
    receipts, the expenditures and their difference; the difference column is
    hidden in the table and shown only while the statistics block is printed.
    Report type 17 of the report window. Message thread only.
*/
class PorociloFADNDenar : public PregledBaze, public PorociloPogoj
{
public:
    /** An empty table (the query's columns) until the first reload. */
    PorociloFADNDenar();

    /** The SELECT without WHERE: _rownumber_ (numbered by the data layer),
        pridx, rid, pid, rtip, oznaka, datum (the VAT date), opis, vrstavina
        (variety colour of bottled wine, else 2), ddv, kolicina, em, prejemek,
        izdatek, razlika (0, room for the difference) and dejavnost. The column
        ids of the table are these positions from 1. */
    static const juce::String& sqlTemplate();

    /** Headers "porocilofadndenar_" + column; pridx, rid and pid hidden; the
        receipts and expenditures totalled, their difference under razlika. */
    static const ColumnSpec& columnSpec();

    /** The title with the period, then the query with the conditions. */
    void reloadData() override;

    /** Appends the status and type pieces and the period by the VAT date, and
        returns the pieces joined, ordered by date, with the row limit. */
    juce::String getPogoj() override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }

    bool hasPrintStats() override { return true; }

    /** The browser's statistics block with the difference column shown for it,
        hidden again afterwards whatever the user had chosen. */
    int printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y) override;

    /** The header ids of the kind of wine and of the difference. */
    static constexpr int vrstavinaColumn = 9;
    static constexpr int razlikaColumn = 15;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloFADNDenar)
};
