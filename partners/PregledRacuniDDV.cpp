#include "PregledRacuniDDV.h"

#include "PovzetekDDV.h"

#include "data/MostrelLog.h"

namespace
{
    constexpr int racuniStopnjaColumn = 2;
}

const ColumnSpec& PregledRacuniDDV::getLayout()
{
    static const char* const hidden[] = {"id", "Opis", "tip", "active", ""};
    static const char* const shown[] = {"Stopnja", "Osnova", "Znesek", ""};
    static const int codes[] = {16, 11, 11, 0};
    static const int widths[] = {10, 10, 10, 0};
    static const ColumnSpec layout ("racuniddv_", hidden, shown, codes, widths);
    return layout;
}

PregledRacuniDDV::PregledRacuniDDV (const juce::String& condition)
    : PregledBaze (PovzetekDDV::buildQuery (condition), 0, getLayout())
{
    MostrelLog::write ("PregledRacuniDDV::PregledRacuniDDV", "sem tukaj");
    table.getHeader().setSortColumnId (racuniStopnjaColumn, false);
}
