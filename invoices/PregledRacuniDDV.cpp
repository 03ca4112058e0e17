/*
 * Loads the VAT breakdown for a condition into a table sorted by column 2, highest first.
 */
#include "PregledRacuniDDV.h"

#include "VatBreakdownSql.h"

#include "data/system/MostrelLog.h"

namespace
{
    constexpr int racuniStopnjaColumn = 2;
}

PregledRacuniDDV::PregledRacuniDDV (const juce::String& condition)
    : PregledBaze (VatBreakdownSql::getQuery (condition), 0, getLayout())
{
    MostrelLog::write ("PregledRacuniDDV::PregledRacuniDDV", "sem tukaj");
    table.getHeader().setSortColumnId (racuniStopnjaColumn, false);
}

const ColumnSpec& PregledRacuniDDV::getLayout()
{
    // Made at the first call and kept until the program ends, so the constructor can pass it to
    // the base class before this object's own part exists.
    static const ColumnSpec layout ("racuniddv_", {"id", "Opis", "tip", "active"}, {"Stopnja", "Osnova", "Znesek"},
                                    {16, 11, 11}, {10, 10, 10});
    return layout;
}

const ColumnSpec& PregledRacuniDDV::columnSpec()
{
    static const ColumnSpec layout ("racuniddv_", {"id", "Opis", "tip", "active"}, {"Stopnja", "Osnova", "Znesek"},
                                    {16, 11, 11}, {10, 15, 15});
    return layout;
}
