#pragma once

#include "partners/DDVVrstica.h"

class MySQLtoXml;

/**
    The VAT breakdown of a document: for every VAT rate on its lines the rate
    ("Stopnja"), the taxable base ("Osnova") and the VAT ("Znesek"), highest
    rate first, lines without a rate last in one group of their own.

    The rows are those of the breakdown table (VatBreakdownSql::getQuery):
    the base is the sum of the line bases rounded to cents (quantity x price
    after the line and the document discount); the VAT follows the document's
    method (`racun`.`metoda`): 0 the sum of each line's VAT rounded to cents,
    1 the document's VAT rounded once and shared by the rates by largest
    remainder, any other the rate of the summed base rounded once. Any thread, one at a
    time per connection.
*/
class PovzetekDDV
{
public:
    /** connection: the data object to query through (not owned, may be null).
        condition: the SQL that picks the lines of one document, such as
        "WHERE p.racun=" followed by the document id; program text, never a
        text the user typed. */
    PovzetekDDV (MySQLtoXml* connection, const juce::String& condition);

    /** The breakdown row of the first rate of that kind (kind 0: the lines
        without a rate); "NULL" texts when the document has none, when there
        is no connection or the query failed. The connection's current result
        stays as it was. */
    DDVVrstica getVrstica (int tip) const;

    const juce::String& getQuery() const noexcept { return query; }

private:
    MySQLtoXml* connection;
    juce::String query;
};
