#include "PovzetekDDV.h"

#include "data/MySQLtoXml.h"

#include <cmath>

namespace
{
    // A line's base before rounding. Stored quantities, prices and discounts
    // are doubles; cast to exact decimals first, so that sums and halves come
    // out as on paper. A line or document without a discount has none.
    const char* const lineBase = "CAST(p.kolicina AS DECIMAL(20,6))*CAST(p.cena AS DECIMAL(20,6))"
                                 "*(1-CAST(COALESCE(p.popust,0) AS DECIMAL(20,6))*0.01)"
                                 "*(1-CAST(COALESCE(r.popust,0) AS DECIMAL(20,6))*0.01)";

    const juce::String& breakdownSelect()
    {
        static const juce::String text = []
        {
            const juce::String base (lineBase);
            const auto roundedBase = "ROUND(" + base + ",2)";
            return "SELECT d.id,d.stopnja AS Stopnja,SUM(" + roundedBase + ") AS Osnova,"
                   + "CASE WHEN r.metoda=1 THEN ROUND(SUM(" + roundedBase + "*d.stopnja*0.01),2)"
                   + " WHEN r.metoda=0 THEN SUM(ROUND(" + base + "*d.stopnja*0.01,2))" + " ELSE ROUND(SUM("
                   + roundedBase + ")*d.stopnja*0.01,2) END AS Znesek,"
                   + "d.opis AS Opis,d.tip AS tip,d.active AS active"
                   + " FROM postavka AS p LEFT JOIN ddv AS d ON d.id=p.ddv LEFT JOIN racun AS r ON r.id=p.racun ";
        }();
        return text;
    }

    // A number text of the server with exactly two decimals, halves away from
    // zero, worked out on its digits so that no binary rounding enters.
    juce::String twoDecimals (const juce::String& value)
    {
        auto text = value.trim();
        const bool negative = text.startsWithChar ('-');
        if (negative || text.startsWithChar ('+'))
            text = text.substring (1);

        const int point = text.indexOfChar ('.');
        const auto whole = point >= 0 ? text.substring (0, point) : text;
        const auto fraction = point >= 0 ? text.substring (point + 1) : juce::String();

        if (whole.isEmpty() || whole.length() > 15 || !whole.containsOnly ("0123456789")
            || !fraction.containsOnly ("0123456789"))
        {
            // Not a plain decimal (an exponent, a stray text): as a double.
            const double number = value.getDoubleValue();
            const auto hundredths = (juce::int64) (std::abs (number) * 100.0 + 0.5);
            return (number < 0.0 ? "-" : "") + juce::String (hundredths / 100) + "."
                   + juce::String (hundredths % 100).paddedLeft ('0', 2);
        }

        auto cents = whole.getLargeIntValue() * 100 + fraction.substring (0, 2).paddedRight ('0', 2).getIntValue();
        if (fraction.length() > 2 && fraction[2] >= '5')
            ++cents;

        return (negative && cents != 0 ? "-" : "") + juce::String (cents / 100) + "."
               + juce::String (cents % 100).paddedLeft ('0', 2);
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
