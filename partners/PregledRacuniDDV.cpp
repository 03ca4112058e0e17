#include "PregledRacuniDDV.h"

#include "data/Decimal.h"
#include "data/MostrelLog.h"

namespace
{
    constexpr int racuniStopnjaColumn = 2;
}

PregledRacuniDDV::PregledRacuniDDV (const juce::String& condition) : PregledBaze (getQuery (condition), 0, getLayout())
{
    MostrelLog::write ("PregledRacuniDDV::PregledRacuniDDV", "sem tukaj");
    table.getHeader().setSortColumnId (racuniStopnjaColumn, false);
}

// The statement follows the money rule of the document amounts: stored doubles
// enter as exact decimals, percentages with the exact 0.01, and ROUND(x,2)
// rounds halves away from zero. So the breakdown's base and VAT are those of the
// editor, the document list and the amount due.
const juce::String& PregledRacuniDDV::sqlTemplate()
{
    static const juce::String text = []
    {
        const auto net = Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
                         + Decimal::sqlRemainderOfPercent ("r.popust") + "*"
                         + Decimal::sqlRemainderOfPercent ("p.popust");
        const auto rate = Decimal::sqlPercent ("d.stopnja");
        const auto base = "SUM(" + Decimal::sqlCents (net) + ")";
        const auto perRate = Decimal::sqlCents (base + "*" + rate);
        const auto perLine = "SUM(" + Decimal::sqlCents (net + "*" + rate) + ")";
        // One step per document and rate: the outer grouping by rate then only
        // sums, so no document's method is taken for another's. The rate's
        // columns come up through the inner step, since a statement under the
        // issue's table locks may open each of its aliases only once.
        return "SELECT x.ddv AS id,MAX(x.stopnja) AS Stopnja,SUM(x.osnova) AS Osnova,SUM(x.znesek) AS Znesek,"
               "MAX(x.opis) AS Opis,MAX(x.tip) AS tip,MAX(x.active) AS active FROM (SELECT d.id AS ddv,"
               "MAX(d.stopnja) AS stopnja,MAX(d.opis) AS opis,MAX(d.tip) AS tip,MAX(d.active) AS active,"
               + base + " AS osnova,CASE WHEN r.metoda=0 THEN " + perLine + " ELSE " + perRate
               + " END AS znesek FROM postavka AS p LEFT JOIN racun AS r ON r.id=p.racun LEFT JOIN ddv AS d ON "
                 "d.id=p.ddv ";
    }();
    return text;
}

juce::String PregledRacuniDDV::getQuery (const juce::String& condition)
{
    return sqlTemplate() + condition + " GROUP BY d.id,r.id) AS x GROUP BY x.ddv ORDER BY Stopnja DESC";
}

const ColumnSpec& PregledRacuniDDV::getLayout()
{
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
