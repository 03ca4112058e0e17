/*
 * Shows the article stock at the end of a day by letting the inherited calculation rebuild its
 * rows and then taking them over as the table's data. The constructor runs the template with a
 * condition that is never true, which yields columns but no rows.
 */
#include "PorociloZalogArtiklov.h"

PorociloZalogArtiklov::PorociloZalogArtiklov()
    : PregledBaze (sqlTemplate().replace ("{from table as h}", "FROM hramba AS h") + " WHERE 0", 0, columnSpec()),
      ZalogaArtiklov (this)
{
    setName ("PorociloZalogArtiklov");
    printSettings.setDefaults ("PorociloZalogArtiklov");
    printSettings.setOptions ({.paperSize = 0, .headerLines = 1, .fontSizeTable = 10});
    partialStatistics = true;

    auto& header = table.getHeader();
    header.setSortColumnId (2, true);
    header.setColumnVisible (11, false);
    header.setStretchToFitActive (true);
}

const ColumnSpec& PorociloZalogArtiklov::columnSpec()
{
    static const ColumnSpec spec (
        "porocilozalogartiklov_", {"aid", "skid"},
        {"artikelime", "skladisceime", "lastnik", "serija", "steklenica", "kvaliteta", "volumen", "stevilo", "hid"},
        {6, 2, 2, 2, 2, 2, 14, 14, 20}, {20, 10, 15, 10, 15, 10, 15, 15, 3}, {"artikelime", "volumen", "stevilo"},
        {2, 3, 3});
    return spec;
}

void PorociloZalogArtiklov::setStartDate (const juce::String& date)
{
    // The first ten characters are the date, so "2024-03-05 10:15:00" becomes "2024-03-05
    // 23:59:59". An empty text stays empty instead of becoming a bare time.
    PorociloPogoj::setStartDate (date.isEmpty() ? juce::String() : date.substring (0, 10) + " 23:59:59");
}

void PorociloZalogArtiklov::reloadData()
{
    if (rebuild())
    {
        auto stock = takeStock();
        stealAllData (stock);
        auto& header = table.getHeader();
        // The rows taken over are not yet in the order the header shows; column id 0 means that no
        // sort is set.
        if (header.getSortColumnId() != 0)
            sortOrderChanged (header.getSortColumnId(), header.isSortedForwards());
    }
    updateTableContent();
    selectReferencedRow();
}
