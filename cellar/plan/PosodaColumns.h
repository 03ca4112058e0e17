#pragma once

#include "PosodaRecord.h"

#include <initializer_list>

/**
    The columns of a vessel's row (table `posoda`) in one list, with the one way
    each value of a record is written as SQL. The vessel query reads them, and
    PosodaStore inserts and updates them, from this list only: a column added to
    the table is added here once, and a value is written the same way by every
    statement.

    The shape, for the store of another table to follow: an enumeration of the
    table's columns; one table in the source giving each column its name and the
    function that writes a record's value as SQL (a number as its SQL text,
    unquoted; a text quoted and escaped; a key as its id, NULL for none); the
    SELECT list, the INSERT and every UPDATE built from that table, an UPDATE
    naming the columns it writes. Pure functions; any thread.
*/
class PosodaColumns
{
public:
    /** The vessel row's columns, in the order the vessel query reads them. */
    enum class Column
    {
        id,
        klet,
        volumen,
        pozx,
        pozy,
        pozz,
        cena,
        tip,
        ddv,
        oznaka,
        active,
        tipizacija
    };

    /**
        The vessel query: one row per vessel with the vessel's columns, its typing
        and what it holds. Callers append their condition, " WHERE posoda.klet = "
        + id + " AND posoda.active = 1 GROUP BY posoda.id ORDER BY posoda.pozz" for
        a cellar or " WHERE posoda.id=" + id for one vessel (the aggregate then
        gives exactly one row, all NULL when there is no such vessel).

        The typing is read from its own row (tipizacija.id), the other columns
        from the vessel's. An untyped vessel shows the variety and colour of some
        wine it holds and the oldest vintage among them; a typed one its typing.
        The aliases z1..z3, v1..v3, s1 and s2 are the ones WineTransfer::
        addLockTables locks, so the query runs inside a locked stock posting.
    */
    static const juce::String& vesselQuery();

    /** The statement that adds the record's row: every column but id. */
    static juce::String insert (const posoda& vessel);

    /** The statement that writes the columns given from the record to the row
        of its id. */
    static juce::String update (const posoda& vessel, std::initializer_list<Column> columns);

    /** A column's name in the table. */
    static const char* name (Column column);

    /** The record's value of a column as SQL: ids, counts and the kind as
        whole numbers; capacity and price to the hundredth; positions in the
        general form with up to six significant digits and a point, whatever
        the language; the VAT rate as its id, NULL below 1 (the rate is a key of
        `ddv`); the label quoted and escaped; active as 1 or 0. */
    static juce::String value (const posoda& vessel, Column column);
};
