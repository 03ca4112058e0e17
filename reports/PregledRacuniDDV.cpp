/*
 * Builds the SQL that totals VAT by rate in two steps: an inner select with one row per document
 * and rate, and an outer one that adds these up. The template stops inside the inner select, so it
 * cannot run until getQuery adds the conditions and closes it.
 */
#include "PregledRacuniDDV.h"

#include "data/Decimal.h"

const juce::String& PregledRacuniDDV::sqlTemplate()
{
    static const juce::String text = []
    {
        const auto net = Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
                         + Decimal::sqlRemainderOfPercent ("r.popust") + "*"
                         + Decimal::sqlRemainderOfPercent ("p.popust");
        const auto rate = Decimal::sqlPercent ("dl.stopnja");
        const auto base = "SUM(" + Decimal::sqlCents (net) + ")";
        // Rounds once per rate. Two lines of 0.12 net at 22 percent give 0.24 * 0.22 = 0.05 here,
        // but 0.03 + 0.03 = 0.06 when rounded line by line.
        const auto perRate = Decimal::sqlCents (base + "*" + rate);
        const auto perLine = "SUM(" + Decimal::sqlCents (net + "*" + rate) + ")";
        // One step per document and rate: the outer grouping by rate then only
        // sums, so no document's method is taken for another's.
        return "SELECT d.id,d.stopnja AS Stopnja,SUM(x.osnova) AS Osnova,SUM(x.znesek) AS Znesek,d.opis AS "
               "Opis,d.tip AS tip,d.active AS active FROM (SELECT p.ddv AS ddv,r.id AS rid,"
               + base + " AS osnova,CASE WHEN r.metoda IN (1,2) THEN " + perRate + " ELSE " + perLine
               + " END AS znesek FROM postavka AS p LEFT JOIN racun AS r ON r.id=p.racun LEFT JOIN ddv AS dl ON "
                 "dl.id=p.ddv";
    }();
    return text;
}

const ColumnSpec& PregledRacuniDDV::columnSpec()
{
    static const ColumnSpec spec ("racuniddv_", {"id", "Opis", "tip", "active"}, {"Stopnja", "Osnova", "Znesek"},
                                  {16, 11, 11}, {10, 15, 15});
    return spec;
}

juce::String PregledRacuniDDV::getQuery (const juce::String& where)
{
    // The conditions go in without brackets and must not be empty, since GROUP BY follows them
    // directly.
    return sqlTemplate() + " WHERE " + where
           + " GROUP BY p.ddv,r.id) AS x LEFT JOIN ddv AS d ON d.id=x.ddv GROUP BY d.id ORDER BY d.stopnja DESC";
}
