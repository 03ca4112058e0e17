#include "PregledRacuniDDV.h"

#include "PovzetekDDV.h"

#include "data/MostrelLog.h"

namespace
{
    constexpr int racuniStopnjaColumn = 2;
}

const ColumnSpec& PregledRacuniDDV::getLayout()
{
    static const ColumnSpec layout ("racuniddv_", {"id", "Opis", "tip", "active"}, {"Stopnja", "Osnova", "Znesek"},
                                    {16, 11, 11}, {10, 10, 10});
    return layout;
}

PregledRacuniDDV::PregledRacuniDDV (const juce::String& condition)
    : PregledBaze (PovzetekDDV::buildQuery (condition), 0, getLayout())
{
    MostrelLog::write ("PregledRacuniDDV::PregledRacuniDDV", "sem tukaj");
    table.getHeader().setSortColumnId (racuniStopnjaColumn, false);
}
