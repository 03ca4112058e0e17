#pragma once

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

class FormSections;
class PageLoop;

/**
    The wine stock declaration: the litres of bottled wine in stored lots and
    kits and of bulk wine in vessels, by market, quality, vintage and colour.
    The quantities are always today's stock; the start date only names the
    declaration. Printed, it fills the official declaration form instead of
    the table. Report type 3 of the report window. Message thread only.

    The query is the outer select over the union of the three inner parts,
    each with its own WHERE; WinePlaceholders fills the colours, the place
    words and the unlabelled varieties. The templates are built once and
    read-only after.
*/
class PrijavaZalogVina : public PregledBaze, public PorociloPogoj
{
public:
    /** An empty table (the query's columns) until the first reload. */
    PrijavaZalogVina();

    /** The outer select, ending in "FROM ": opis, trg, kakovost, leto, barva,
        volumen and kakovostid. */
    static const juce::String& sqlTemplate();

    /** Part 1, bottled wine in stored lots; part 2, the components of stored
        kits; part 3, the current bulk stock in vessels, declared by the plot's
        country and the vessel's typing. Each gives trg, kakovost, leto, barva,
        pvolumen, kakovostid and opis. */
    static const juce::String& sqlHramba();
    static const juce::String& sqlKosovnice();
    static const juce::String& sqlZaloga();

    /** Headers "porocilo_prijavazalogvina_" + column; kakovostid hidden; no measures. */
    static const ColumnSpec& columnSpec();

    /** The union of the three parts, placeholders filled, as a derived table
        ready for a GROUP BY: lots that are not kits, kits, then the stock of
        active vessels. */
    juce::String buildSql();

    /** Appends the conditions of the warehouse parts (bottled-wine articles,
        active lots, not empty), then joins the conditions. */
    juce::String getPogoj() override;

    /** Keeps the text as it is: it names the declaration only. */
    void setStartDate (const juce::String& date) override;

    /** The title with the start date, then one row per description, market,
        quality, vintage and colour. */
    void reloadData() override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return false; }
    bool usesSerija() override { return false; }
    bool usesStranka() override { return false; }
    bool usesArtikel() override { return false; }
    bool usesSkladisce() override { return false; }
    bool usesKlet() override { return false; }
    bool hasOwnPrint() override { return true; }

    bool hasPrintTable() override { return false; }
    bool hasPrintStats() override { return false; }
    bool hasGroupExport() override { return false; }

    /** The declaration form. Both passes first query the rows grouped without
        the description, and the window's table shows those rows afterwards.
        Without a target it only counts; returns the pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

private:
    /** "page n/total" at the right of the page's top line; later pages start below it. */
    static void pageNumberLine (PageLoop& pages, FormSections& forms, int pageTotal);

    /** The block above the sections of the first page. */
    void titlePage (PageLoop& pages, FormSections& forms, const juce::String& kmgmid, const juce::String& companyName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrijavaZalogVina)
};
