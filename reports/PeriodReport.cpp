/*
 * Configures a browser from a Setup and turns each period bound into a condition, worded by the
 * function the constructor was given.
 */
#include "PeriodReport.h"

#include "invoices/Racun.h"

PeriodReport::PeriodReport (const Setup& setup, const juce::String& sql, const ColumnSpec& layout,
                            BoundCondition boundCondition)
    : PregledBaze (sql, 0, layout), bound (std::move (boundCondition))
{
    setName (setup.name);
    printSettings.setDefaults (setup.name);
    printSettings.setOptions (
        {.paperSize = setup.paperSize, .headerLines = setup.headerLines, .fontSizeTable = setup.fontSize});

    auto& header = table.getHeader();
    header.setStretchToFitActive (setup.stretch);
    header.setSortColumnId (setup.sortColumn, true);
    for (int id : setup.hiddenColumns)
        header.setColumnVisible (id, false);
}

void PeriodReport::setStartDate (const juce::String& date)
{
    // Conditions add up: a second call without clearing them first leaves both bounds in force.
    if (date.isNotEmpty())
        conditions.add (bound (">=", date));
    PorociloPogoj::setStartDate (date);
}

void PeriodReport::setEndDate (const juce::String& date)
{
    // The end is excluded, so to include a whole last day the caller passes the start of the next.
    if (date.isNotEmpty())
        conditions.add (bound ("<", date));
    PorociloPogoj::setEndDate (date);
}

juce::String PeriodReport::vatDateBound (const char* comparison, const juce::String& date)
{
    return Racun::getSqlDatumDDV (comparison, date, "r");
}
