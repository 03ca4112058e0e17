#pragma once

#include "PeriodReport.h"

/**
    The wine sales by market: litres and net amounts of bottled wine sold on
    issued invoices (types 0 and 2, status 30 and later) booked in a period,
    grouped by quality, colour and market (the home country by name, the other
    member states together as 'EU', every other country as 'Izvoz (' code ')'),
    with the average price per litre. A kit sold counts as its wine
    components, each with the share of the line's net that its list price
    times its number per kit has of the kit's list price.

    The query is the outer select over the union of the two inner parts, each
    with its own WHERE; the colour placeholders of the parts are filled by
    WinePlaceholders. Amounts follow the money rule: the line's net is rounded
    to cents over exact decimals, and a component's share and the average price
    are decimals too. Report type 6 of the report window. Message thread only.
*/
class PorociloProdajaVinaTrgi : public PeriodReport
{
public:
    /** An empty table (the query's columns) until the first reload. */
    PorociloProdajaVinaTrgi();

    /** The outer select, ending in "FROM ": kakovost, barva, trg, drzava (the
        buyers' country codes), volumen, znesek and pcena (per litre, four decimals). */
    static const juce::String& sqlTemplate();

    /** Part 1: one row per invoice line of a stored lot (a kit line, of a kit
        id above 1, counts no amount here): kakovost, barva, trg, kratica,
        pvolumen, pznesek. */
    static const juce::String& sqlPostavke();

    /** Part 2: one row per component of a kit sold, with the component's share
        of the line's net amount by list price; the same columns. */
    static const juce::String& sqlKosovnice();

    /** Headers "porocilo_prodajavina_potrgih_" + column; volumen and znesek
        totalled, the total pcena is znesek over volumen. */
    static const ColumnSpec& columnSpec();

    /** The title with the period, then the query with the conditions. */
    void reloadData() override;

    /** Appends the fixed pieces (types 0 and 2, status 30 and later) on every
        call and returns every piece joined. */
    juce::String getPogoj() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloProdajaVinaTrgi)
};
