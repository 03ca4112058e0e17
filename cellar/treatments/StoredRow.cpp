/*
 * Collects column values as SQL text and writes them as one table row. The setters fill two lists,
 * columns and values, which must stay the same length, since entries at the same place form a
 * pair; store then turns them into an INSERT or an UPDATE. Only setText quotes and escapes: table
 * and column names go into the statement as given.
 */
#include "StoredRow.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"

#include <charconv>
#include <cmath>

StoredRow::StoredRow (const juce::String& t) : table (t) {}

juce::String StoredRow::fixedText (double value, int decimals)
{
    // formatNumber writes the separator of the interface language and no
    // grouping, so the separator is its only character that SQL would misread.
    return formatNumber (value, decimals).replace (TRANS ("decimalna_vejica"), ".");
}

// Infinity and NaN have no SQL literal and become 0. Otherwise to_chars gives the shortest text
// that reads back as the same double, with a point in any locale. That takes at most 24
// characters, so 32 suffice.
juce::String StoredRow::numberText (double value)
{
    if (!std::isfinite (value))
        return "0";
    char text[32];
    const auto result = std::to_chars (std::begin (text), std::end (text), value);
    return juce::String (text, (size_t) (result.ptr - text));
}

void StoredRow::setInteger (const juce::String& column, int value)
{
    columns.add (column);
    values.add (juce::String (value));
}

void StoredRow::setFixed (const juce::String& column, double value, int decimals)
{
    columns.add (column);
    values.add (fixedText (value, decimals));
}

void StoredRow::setNumber (const juce::String& column, double value)
{
    columns.add (column);
    values.add (numberText (value));
}

void StoredRow::setText (const juce::String& column, const juce::String& text)
{
    columns.add (column);
    values.add ("'" + MySQLtoXml::escapeString (text) + "'");
}

void StoredRow::setNull (const juce::String& column)
{
    columns.add (column);
    values.add ("NULL");
}

bool StoredRow::store (int& id, SQLtoXml* connection, const char* tag) const
{
    if (connection != nullptr)
        return storeOn (*connection, id, tag);
    SQLtoXml own;
    return storeOn (own, id, tag);
}

bool StoredRow::storeOn (SQLtoXml& connection, int& id, const char* tag) const
{
    // An id below 1 marks a new row. A positive id whose row is gone is inserted too, and id then
    // changes to the new key.
    bool inserting = id < 1;
    if (!inserting)
    {
        auto found = connection.sqlFetch ("SELECT * FROM " + table + " WHERE id=" + juce::String (id));
        auto* rows = found != nullptr ? found->getChildByName ("DATA") : nullptr;
        // A result without DATA counts as a failed lookup, unlike an empty DATA, which leads to an
        // INSERT.
        if (rows == nullptr)
        {
            MostrelLog::write (tag, "ERROR - ne morem ustvariti elementa v bazi");
            return false;
        }
        const int count = rows->getNumChildElements();
        if (count > 1)
            MostrelLog::writeFormatted (tag, "WARNING - dobilo %d vrstic ki ustrezajo id=%d", count, id);
        inserting = count == 0;
    }

    if (inserting)
    {
        const auto sql = "INSERT INTO " + table + " (" + columns.joinIntoString (",") + ") VALUES ("
                         + values.joinIntoString (",") + ")";
        if (!connection.sqlQueryNA (sql, true))
            return false;
        // Read from the connection that ran the INSERT; the caller's id stays untouched unless a
        // usable key came back.
        const int newId = connection.lastInsertedID();
        if (newId < 1)
        {
            MostrelLog::write (tag, "ERROR: the key of the new row could not be read back");
            return false;
        }
        id = newId;
        return true;
    }

    juce::StringArray assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments.add (columns[i] + "=" + values[i]);
    return connection.sqlQueryNA (
        "UPDATE " + table + " SET " + assignments.joinIntoString (",") + " WHERE id=" + juce::String (id), true);
}
