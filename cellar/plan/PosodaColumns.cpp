/*
 * Builds the SQL text for the vessel table from one constant array that pairs each column with its
 * name and a function writing its value. The query takes the names from the array, and insert and
 * update take names and values, so the statements cannot disagree on either. The array is indexed
 * directly by the enumeration, which is why its order is checked at compile time. Nothing here
 * talks to the database: callers get text, and the query still needs their condition.
 */
#include "PosodaColumns.h"

#include "cellar/Quantity.h"
#include "data/session/MySQLtoXml.h"

#include <iterator>
#include <locale>
#include <sstream>

namespace
{
    using Column = PosodaColumns::Column;

    // The classic locale keeps the decimal point a point, since a comma would split the number
    // into two SQL values. The stream's default precision gives six significant digits: 123.4567
    // becomes 123.457, and 1234567 becomes 1.23457e+06.
    juce::String positionSql (double value)
    {
        std::ostringstream text;
        text.imbue (std::locale::classic());
        text << value;
        return text.str();
    }

    struct VesselColumn
    {
        Column column;
        const char* name;
        // A plain function pointer, which a lambda without captures converts to, so the whole
        // array can be constexpr and be checked by the static_assert.
        juce::String (*sql) (const posoda&);
    };

    /** The one list: in the order of Column, which the check below holds it to. */
    constexpr VesselColumn vesselColumns[] = {
        {Column::id, "id", [] (const posoda& v) { return juce::String (v.id); }},
        {Column::klet, "klet", [] (const posoda& v) { return juce::String (v.klet.id); }},
        {Column::volumen, "volumen", [] (const posoda& v) { return Quantity::toSql2 (v.volumen); }},
        {Column::pozx, "pozx", [] (const posoda& v) { return positionSql (v.pozx); }},
        {Column::pozy, "pozy", [] (const posoda& v) { return positionSql (v.pozy); }},
        {Column::pozz, "pozz", [] (const posoda& v) { return juce::String (v.pozz); }},
        {Column::cena, "cena", [] (const posoda& v) { return Quantity::toSql2 (v.cena); }},
        {Column::tip, "tip", [] (const posoda& v) { return juce::String (v.tip); }},
        {Column::ddv, "ddv",
         [] (const posoda& v) { return v.ddv.id > 0 ? juce::String (v.ddv.id) : juce::String ("NULL"); }},
        {Column::oznaka, "oznaka", [] (const posoda& v) { return "'" + escapeSQL (v.oznaka) + "'"; }},
        {Column::active, "active", [] (const posoda& v) { return juce::String (v.active ? "1" : "0"); }},
        {Column::tipizacija, "tipizacija", [] (const posoda& v) { return juce::String (v.tipizacija.id); }},
    };

    // The loop finds a swapped, doubled or skipped entry, and the size test finds one left off the
    // end: 12 entries against tipizacija, which is 11, plus 1. The test takes tipizacija as the
    // last enumerator, so a column added after it must take its place here.
    constexpr bool inColumnOrder()
    {
        for (size_t i = 0; i < std::size (vesselColumns); ++i)
            if (static_cast<size_t> (vesselColumns[i].column) != i)
                return false;
        return std::size (vesselColumns) == static_cast<size_t> (Column::tipizacija) + 1;
    }
    static_assert (inColumnOrder(), "every column once, in the order of PosodaColumns::Column");

    const VesselColumn& columnOf (Column column)
    {
        // No range check is needed for a named enumerator, as the static_assert has proved that
        // position and value agree.
        return vesselColumns[static_cast<size_t> (column)];
    }
} // namespace

const juce::String& PosodaColumns::vesselQuery()
{
    // Built on the first call and kept; the initialisation of a local static is thread-safe, so
    // callers on several threads may share the reference.
    static const juce::String query = []
    {
        juce::String text ("SELECT ");
        // The typing's id is left out here because the text below reads it from the joined row
        // under the same alias. Each name ends with a comma and a space, so that text can follow
        // directly.
        for (const auto& column : vesselColumns)
            if (column.column != Column::tipizacija)
                text << "posoda." << column.name << " AS " << column.name << ", ";
        // The left joins keep a vessel without stock or typing in the result, its stock sum then
        // being NULL. A variety id that is NULL or below 2 counts as untyped and sends variety,
        // vintage and colour to the subqueries, which look only at stock above zero.
        return text
               + "tipizacija.id AS tipizacija,"
                 " tipizacija.sorta AS tipizacijasorta, tipizacija.letnik AS tipizacijaletnik,"
                 " tipizacija.kvaliteta AS tipizacijakvalitetaid, kvaliteta.oznaka AS tipizacijakvalitetaoznaka,"
                 " IF(sorta.id IS NULL OR sorta.id<2,"
                 " (SELECT s1.sorta FROM zaloga AS z1 LEFT JOIN vino AS v1 ON v1.id=z1.vino"
                 " LEFT JOIN sorta AS s1 ON s1.id=v1.sorta"
                 " WHERE z1.volumen>0 AND z1.posoda=posoda.id LIMIT 1), sorta.sorta) AS sorta,"
                 " IF(sorta.id IS NULL OR sorta.id<2,"
                 " (SELECT MIN(v2.letnik) FROM zaloga AS z2 LEFT JOIN vino AS v2 ON v2.id=z2.vino"
                 " WHERE z2.volumen>0 AND z2.posoda=posoda.id), tipizacija.letnik) AS letnik,"
                 " IF(sorta.id IS NULL OR sorta.id<2,"
                 " (SELECT s2.barva FROM zaloga AS z3 INNER JOIN vino AS v3 ON v3.id=z3.vino"
                 " INNER JOIN sorta AS s2 ON s2.id=v3.sorta"
                 " WHERE z3.volumen>0 AND z3.posoda=posoda.id LIMIT 1), sorta.barva) AS barva,"
                 " SUM(zaloga.volumen) AS zaloga"
                 " FROM posoda LEFT JOIN zaloga ON zaloga.posoda = posoda.id"
                 " LEFT JOIN tipizacija ON tipizacija.id = posoda.tipizacija"
                 " LEFT JOIN kvaliteta ON kvaliteta.id = tipizacija.kvaliteta"
                 " LEFT JOIN sorta ON sorta.id=tipizacija.sorta";
    }();
    return query;
}

juce::String PosodaColumns::insert (const posoda& vessel)
{
    // The two lists grow in step, so the nth name belongs to the nth value.
    juce::StringArray names, values;
    for (const auto& column : vesselColumns)
    {
        if (column.column == Column::id)
            continue;
        names.add (column.name);
        values.add (column.sql (vessel));
    }
    return "INSERT INTO posoda(" + names.joinIntoString (",") + ") VALUES(" + values.joinIntoString (",") + ")";
}

juce::String PosodaColumns::update (const posoda& vessel, std::initializer_list<Column> columns)
{
    // The list must name at least one column, since an empty SET is not valid SQL. For vessel 7
    // with pozx 12.5 and pozz 3, the columns pozx and pozz give "UPDATE posoda SET
    // pozx=12.5,pozz=3 WHERE id=7".
    juce::StringArray assignments;
    for (const auto column : columns)
        assignments.add (juce::String (name (column)) + "=" + value (vessel, column));
    return "UPDATE posoda SET " + assignments.joinIntoString (",") + " WHERE id=" + value (vessel, Column::id);
}

const char* PosodaColumns::name (Column column)
{
    return columnOf (column).name;
}

juce::String PosodaColumns::value (const posoda& vessel, Column column)
{
    return columnOf (column).sql (vessel);
}
