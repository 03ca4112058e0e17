#include "PovzetekDDV.h"

#include "data/Decimal.h"
#include "data/MySQLtoXml.h"

namespace
{
    // The statement follows the money rule of the document amounts: stored
    // doubles enter as exact decimals, percentages with the exact 0.01, and
    // ROUND(x,2) rounds halves away from zero. So the breakdown's base and VAT
    // are those of the editor, the document list and the amount due.
    const juce::String& breakdownSelect()
    {
        static const juce::String text = []
        {
            const auto net = Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
                             + Decimal::sqlRemainderOfPercent ("r.popust") + "*"
                             + Decimal::sqlRemainderOfPercent ("p.popust");
            const auto rate = Decimal::sqlPercent ("d.stopnja");
            const auto roundedNet = Decimal::sqlCents (net);
            return "SELECT d.id,d.stopnja AS Stopnja,SUM(" + roundedNet + ") AS Osnova," + "CASE WHEN r.metoda=1 THEN "
                   + Decimal::sqlCents ("SUM(" + roundedNet + "*" + rate + ")") + " WHEN r.metoda=0 THEN SUM("
                   + Decimal::sqlCents (net + "*" + rate) + ")" + " ELSE "
                   + Decimal::sqlCents ("SUM(" + roundedNet + ")*" + rate) + " END AS Znesek,"
                   + "d.opis AS Opis,d.tip AS tip,d.active AS active"
                   + " FROM postavka AS p LEFT JOIN ddv AS d ON d.id=p.ddv LEFT JOIN racun AS r ON r.id=p.racun ";
        }();
        return text;
    }

    /** A number text of the server with exactly two decimals, halves away from zero. */
    juce::String twoDecimals (const juce::String& value)
    {
        return Decimal::fromText (value).toString2();
    }
} // namespace

PovzetekDDV::PovzetekDDV (MySQLtoXml* c, const juce::String& condition) : connection (c), query (buildQuery (condition))
{
}

juce::String PovzetekDDV::buildQuery (const juce::String& condition)
{
    return breakdownSelect() + condition + " GROUP BY d.id ORDER BY d.stopnja DESC";
}

DDVVrstica PovzetekDDV::getVrstica (int tip) const
{
    DDVVrstica result;
    if (connection == nullptr)
        return result;

    auto tree = connection->sqlFetch (query);
    if (tree == nullptr)
        return result;

    if (auto* rows = tree->getChildByName ("DATA"))
    {
        for (auto* row : rows->getChildWithTagNameIterator ("ITEM"))
        {
            if (row->getIntAttribute ("tip", 0) != tip)
                continue;

            result.stopnja = twoDecimals (row->getStringAttribute ("Stopnja", "0"));
            result.osnova = twoDecimals (row->getStringAttribute ("Osnova", "0"));
            result.znesek = twoDecimals (row->getStringAttribute ("Znesek", "0"));
            break;
        }
    }
    return result;
}
