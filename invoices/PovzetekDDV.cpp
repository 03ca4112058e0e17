/*
 * Answers one row of a document's VAT breakdown by running the breakdown query and picking the
 * first row of the wanted kind. The query text is fixed at construction, but each lookup with a
 * connection fetches again, so asking for several kinds costs one query each.
 */
#include "PovzetekDDV.h"

#include "VatBreakdownSql.h"

#include "data/values/Decimal.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    /** A number text of the server with exactly two decimals, halves away from zero. */
    juce::String twoDecimals (const juce::String& value)
    {
        return Decimal::fromText (value).toString2();
    }
} // namespace

PovzetekDDV::PovzetekDDV (MySQLtoXml* c, const juce::String& condition)
    : connection (c), query (VatBreakdownSql::getQuery (condition))
{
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
            // A row without the attribute counts as kind 0.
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
