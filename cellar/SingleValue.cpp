/*
 * Runs a query and sorts the answer into refused, no row or found, keeping the first field as
 * text.
 */
#include "SingleValue.h"

SingleValue SingleValue::fetch (MySQLtoXml& data, const juce::String& sql)
{
    SingleValue result;
    juce::StringArray fields;
    if (!data.sqlFetchFirstRow (sql, fields))
        return result;

    result.outcome = Outcome::none;
    if (!fields.isEmpty())
    {
        result.outcome = Outcome::found;
        result.text = fields[0];
    }
    return result;
}
