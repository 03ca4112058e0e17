#include "VatBreakdownSql.h"

#include "data/values/Decimal.h"

namespace
{
    // The statement follows the money rule of the document amounts: stored doubles
    // enter as exact decimals, percentages with the exact 0.01, and ROUND(x,2)
    // rounds halves away from zero. So the breakdown's base and VAT are those of the
    // editor, the document list and the amount due.
    const juce::String& perDocumentAndRate()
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
            return "SELECT d.id AS ddv,MAX(d.stopnja) AS stopnja,MAX(d.opis) AS opis,MAX(d.tip) AS tip,"
                   "MAX(d.active) AS active,r.id AS rid,MAX(r.metoda) AS metoda,"
                   + base + " AS osnova," + base + "*" + rate + " AS tocno,CASE WHEN r.metoda=0 THEN " + perLine
                   + " ELSE " + perRate
                   + " END AS znesek FROM postavka AS p LEFT JOIN racun AS r ON r.id=p.racun LEFT JOIN ddv AS d ON "
                     "d.id=p.ddv ";
        }();
        return text;
    }
} // namespace

juce::String VatBreakdownSql::getQuery (const juce::String& condition)
{
    // Method 1 rounds only the document's VAT; its rates share it by largest
    // remainder (DocumentAmounts::calculatePerRate): each rate's exact VAT
    // rounded, and the cents the document's rounding leaves over or short
    // given to the rates whose rounding lost or gained the most, the lower id
    // first, so the printed and sent rates add up to the document's VAT.
    const auto rounded = Decimal::sqlCents ("x0.tocno");
    const auto step1 = "SELECT x0.*," + Decimal::sqlCents ("SUM(x0.tocno) OVER (PARTITION BY x0.rid)") + "-SUM("
                       + rounded + ") OVER (PARTITION BY x0.rid) AS ostanek,x0.tocno-" + rounded + " AS izguba FROM ("
                       + perDocumentAndRate() + condition + " GROUP BY d.id,r.id) AS x0";
    const auto step2 = "SELECT x1.*,ROW_NUMBER() OVER (PARTITION BY x1.rid ORDER BY CASE WHEN x1.ostanek>0 THEN "
                       "-x1.izguba ELSE x1.izguba END,x1.ddv) AS red FROM ("
                       + step1 + ") AS x1";
    const auto share = "CASE WHEN x.metoda=1 THEN " + Decimal::sqlCents ("x.tocno")
                       + "+CASE WHEN x.red<=ABS(x.ostanek)*100 THEN SIGN(x.ostanek)*0.01 ELSE 0 END ELSE x.znesek "
                         "END";
    return "SELECT x.ddv AS id,MAX(x.stopnja) AS Stopnja,SUM(x.osnova) AS Osnova,SUM(" + share
           + ") AS Znesek,MAX(x.opis) AS Opis,MAX(x.tip) AS tip,MAX(x.active) AS active FROM (" + step2
           + ") AS x GROUP BY x.ddv ORDER BY Stopnja DESC";
}
