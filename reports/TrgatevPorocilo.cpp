#include "TrgatevPorocilo.h"

const juce::String& TrgatevPorocilo::sqlTemplate()
{
    static const juce::String text =
        "SELECT t.id AS tid,p.kmgmid AS kmgmid,p.dolgoime AS naziv,par.ime AS parcela,s.sorta AS sorta,g.datum AS "
        "datum,t.volumen AS masa,pretok.volumen AS volumen,pretok.volumen/t.volumen*1e2 AS ratio,g.opomba AS "
        "opomba,p.id AS pid,par.id AS parid,s.id AS sid FROM trgatev AS t  LEFT JOIN vino AS v ON v.id=t.vino LEFT "
        "JOIN sorta AS s ON s.id=v.sorta LEFT JOIN parcela AS par ON par.id=v.parcela LEFT JOIN stranka AS p ON "
        "p.id=par.vinogradnik LEFT JOIN glavna AS g ON g.id=t.glavna LEFT JOIN pretok ON pretok.glavna=t.glavna "
        "AND pretok.smer="
        // Only the movement into the vessel: the intake moves nothing out.
        + juce::String (1);
    return text;
}

const ColumnSpec& TrgatevPorocilo::columnSpec()
{
    static const char* const hidden[] = {"tid", "pid", "parid", "sid", ""};
    static const char* const shown[] = {"kmgmid", "naziv",   "parcela", "sorta",  "datum",
                                        "masa",   "volumen", "ratio",   "opomba", ""};
    static const int codes[] = {2, 6, 6, 2, 22, 17, 17, 16, 9, 0};
    static const int widths[] = {10, 25, 15, 10, 12, 15, 15, 12, 25, 0};
    static const char* const measures[] = {"kmgmid", "masa", "volumen", "ratio:volumen:masa", ""};
    static const int kinds[] = {2, 3, 3, 8, 0};
    static const ColumnSpec spec ("porocilo_trgatevporocilo_", hidden, shown, codes, widths, measures, kinds);
    return spec;
}
