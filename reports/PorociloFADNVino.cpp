#include "PorociloFADNVino.h"

const juce::String& PorociloFADNVino::sqlTemplate()
{
    static const juce::String text =
        "SELECT 0 AS _rownumber_,g.id AS gid,g.datum as datum,opravilo.ime AS opravilo,s.ime AS mostrel,g.opravilo AS "
        "oid,'nepoznano' AS oznaka,' ' AS vrstavina,'l' AS em,0 AS zacetno,0 AS pridelano ,0 AS prodano,0 AS "
        "turisticna,0 AS poraba,0 AS pokrmljeno,0 AS predelava ,0 AS seme,0 AS kalo,0 AS koncno,MAX(pv.id) AS "
        "pvmax,MAX(pa.id) AS pamax FROM glavna AS g LEFT JOIN opravilo ON g.opravilo = opravilo.id LEFT JOIN stranka "
        "AS s ON s.id =  g.stranka LEFT JOIN pretok AS pv ON pv.glavna=g.id LEFT JOIN prenos AS pa ON pa.glavna=g.id ";
    return text;
}

const ColumnSpec& PorociloFADNVino::columnSpec()
{
    static const char* const hidden[] = {"oid", "pvmax", "pamax", ""};
    static const char* const shown[] = {
        "_rownumber_", "gid",       "datum",   "opravilo",   "mostrel", "oznaka",     "vrstavina", "em",
        "zacetno",     "pridelano", "prodano", "turisticna", "poraba",  "pokrmljeno", "predelava", "seme",
        "kalo",        "koncno",    ""};
    static const int codes[] = {20, 20, 22, 7, 2, 9, 26, 2, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 0};
    static const int widths[] = {4, 5, 15, 10, 10, 25, 5, 4, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 0};
    static const char* const measures[] = {"oznaka",     "pridelano", "prodano", "turisticna", "poraba",
                                           "pokrmljeno", "predelava", "seme",    "kalo",       ""};
    static const int kinds[] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 0};
    static const ColumnSpec spec ("porocilofadnvino_", hidden, shown, codes, widths, measures, kinds);
    return spec;
}
