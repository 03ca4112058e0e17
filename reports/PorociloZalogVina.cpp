/*
 * Computes the wine stock through the inherited calculation, with this report as its data object,
 * and moves the result into the report's own table. Two outcomes are kept apart: whether there is
 * a computed stock at all, and whether it is sound. Without a stock the table is emptied; a
 * computed but unsound one is taken over and leads to a warning.
 */
#include "PorociloZalogVina.h"

#include "WinePlaceholders.h"

#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"

PorociloZalogVina::PorociloZalogVina()
    : PregledBaze (WinePlaceholders::fill (sqlTemplate(), WinePlaceholders::Source::stock) + " WHERE 0", 0,
                   columnSpec()),
      ZalogaVina (nullptr)
{
    // ZalogaVina is constructed with a null source and receives this object only here, when both
    // bases are complete.
    source = this;
    setName ("PorociloZalogVina");
    printSettings.setDefaults ("PorociloZalogVina");
    printSettings.setOptions ({.paperSize = 0, .headerLines = 1, .fontSizeTable = 12});
    partialStatistics = true;

    // Column ids are the 1-based positions in the query: 2 kletime, 4 tip, 9 posodaid.
    auto& header = table.getHeader();
    header.setSortColumnId (2, true);
    header.setColumnVisible (4, false);
    header.setColumnVisible (9, false);
    header.setStretchToFitActive (true);
}

const ColumnSpec& PorociloZalogVina::columnSpec()
{
    static const ColumnSpec spec (
        "porocilozalogvina_", {"zid", "vinoid", "kletid", "tipsortaid", "sorta", "sortatip", "vinoletnik"},
        {"posodaoznaka", "kletime", "tipizacija", "tip", "letnik", "count", "volumen", "posodaid"},
        {2, 2, 2, 2, 20, 20, 14, 20}, {15, 15, 25, 5, 10, 5, 15, 3}, {"posodaoznaka", "volumen"}, {2, 3});
    return spec;
}

void PorociloZalogVina::setStartDate (const juce::String& date)
{
    PorociloPogoj::setStartDate (DateTime (date).dayEndSql());
}

void PorociloZalogVina::reloadData()
{
    const bool sound = reloadPregled();
    // Noted before the rows are taken over, because the warning further down must still know
    // whether there was a stock.
    const bool computed = Pregled::data != nullptr;

    clearSelection();
    if (computed)
        stealAllData (Pregled::data);
    else
        removeRows ([] (const juce::XmlElement&) { return true; }); // no rows that answer another question

    // Only a computed stock can be negative; a failed query the window reports itself.
    if (!sound && computed
        && !showMessage (3, juce::translate ("porocilozalogvina_naslov_porocila"),
                         juce::translate ("opozorilo negativne vrednosti zalog"), this))
        return;

    // The new rows need the header's current sort before the table is refreshed and the referenced
    // row is looked up.
    table.getHeader().reSortTable();
    updateTableContent();
    selectReferencedRow();
}
