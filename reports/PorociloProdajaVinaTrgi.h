#pragma once

#include "ui/browser/ColumnSpec.h"

/**
    The wine sales by market: litres and net amounts of bottled wine sold,
    grouped by quality, colour and market (home, EU, export by country). Its
    queries and layout are built once and read-only after.

    The query is the outer select over the union of the two inner parts, each
    with its own WHERE; the colour placeholders of the parts are filled by
    WinePlaceholders.
*/
class PorociloProdajaVinaTrgi
{
public:
    /** The outer select, ending in "FROM ": kakovost, barva, trg, drzava (the
        buyers' country codes), volumen, znesek and pcena (per litre, four decimals). */
    static const juce::String& sqlTemplate();

    /** Part 1: one row per invoice line of a stored lot (a kit line counts no
        amount here): kakovost, barva, trg, kratica, pvolumen, pznesek. */
    static const juce::String& sqlPostavke();

    /** Part 2: one row per component of a kit sold, with the component's share
        of the line's net amount by list price; the same columns. */
    static const juce::String& sqlKosovnice();

    /** Headers "porocilo_prodajavina_potrgih_" + column; volumen and znesek
        totalled, the total pcena is znesek over volumen. */
    static const ColumnSpec& columnSpec();
};
