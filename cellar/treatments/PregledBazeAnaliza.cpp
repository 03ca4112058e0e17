/*
 * Lists the active analyses, with nearly all the work done in the SQL text. baseQuery puts the
 * select list and its unit joins together from the measures of analiza, transferTexts adds
 * subqueries for wines and vessels, and buildQuery appends the filter and the order. The
 * constructor hands the finished query to PregledBaze, which runs it.
 */
#include "PregledBazeAnaliza.h"

#include "analiza.h"

namespace
{
    // The texts of a journal row's transfers, one per direction of transfer:
    // the wine's variety when one transfer row of the direction has one, else
    // the variety of the vessel's typing.
    juce::String transferTexts (const juce::String& textExpression, bool grouped)
    {
        // Collects the texts of one journal row into a single cell, separated by blanks. The inner
        // select gives one text for each journal row and direction when grouped, else one for each
        // transfer: two transfers out and one in make two wine texts but three vessel texts. The
        // condition on g.id ties the fragment to a query that names the journal table g, as
        // baseQuery does.
        return "(SELECT " + getSqlGroupConcat ("tekstpretok", " ") + " FROM (SELECT pretok.glavna AS glavna,"
               + textExpression
               + " AS tekstpretok FROM pretok LEFT JOIN posoda ON posoda.id=pretok.posoda "
                 "LEFT JOIN klet ON posoda.klet=klet.id LEFT JOIN tipizacija ON tipizacija.id=posoda.tipizacija "
                 "LEFT JOIN sorta AS tipsorta ON tipsorta.id=tipizacija.sorta LEFT JOIN vino ON vino.id=pretok.vino "
                 "LEFT JOIN sorta ON sorta.id=vino.sorta"
               + (grouped ? " GROUP BY pretok.glavna,pretok.smer" : "") + ") AS psel1 WHERE psel1.glavna=g.id)";
    }

    const juce::String& baseQuery()
    {
        // Built on the first call and kept, so later calls return the same text.
        static const juce::String query = []
        {
            juce::String sql ("SELECT g.datum AS datum,");
            sql << transferTexts ("CASE COUNT(sorta.sorta) WHEN 1 THEN sorta.sorta ELSE tipsorta.sorta END", true)
                << " AS vino,";
            sql << transferTexts ("posoda.oznaka || '(' || klet.ime || ')'", false) << " AS posoda,";
            sql << "analiza.id AS id,analiza.glavna AS glavna";

            juce::String joins;
            // Each pass adds a measure to the select list and its unit's join to joins, so an
            // alias used in one is defined in the other. The pH has no unit and skips the join.
            for (int m = 0; m < analiza::numMeasures; ++m)
            {
                const juce::String column (analiza::getColumn (m));
                if (m == analiza::ph)
                {
                    sql << ",analiza.ph AS ph";
                    continue;
                }
                // Every connection concatenates with ||: a missing unit label
                // would make the whole cell NULL and hide the value.
                const auto unit = analiza::getUnitColumn (m);
                sql << ",analiza." << column << " || COALESCE(' ' || " << unit << ".oznaka,'') AS " << column;
                // enota is joined once for each measure with a unit, so each join needs an alias
                // of its own; the name of the unit column serves as that alias.
                joins << " LEFT JOIN enota AS " << unit << " ON " << unit << ".id=analiza." << unit;
            }
            sql << ",analiza.drugo AS drugo,analiza.ocena AS ocena,analiza.odlocba AS odlocba,"
                   "analiza.datumodlocba AS datumodlocba,analiza.active AS active FROM analiza "
                   "LEFT JOIN glavna AS g ON analiza.glavna=g.id"
                << joins << " WHERE analiza.active=1";
            return sql;
        }();
        return query;
    }
} // namespace

juce::String PregledBazeAnaliza::buildQuery (const juce::String& decisionFilter)
{
    // An empty filter leaves LIKE out altogether, because LIKE '%%' would drop the analyses whose
    // odlocba is NULL.
    if (decisionFilter.isEmpty())
        return baseQuery() + " ORDER BY id DESC";
    // "%" and "_" keep their meaning for the user; a backslash is a character
    // like any other, where LIKE would read it as an escape.
    return baseQuery() + " AND odlocba LIKE '%" + escapeSQL (decisionFilter.replace ("\\", "\\\\"))
           + "%' ORDER BY id DESC";
}

const ColumnSpec& PregledBazeAnaliza::getLayout()
{
    // The names are aliases of the query. The two number lists run parallel to the 20 shown names,
    // so a new column needs an entry in each.
    static const ColumnSpec layout ("analiza_", {"id", "glavna", "active"},
                                    {"datum",    "odlocba",  "datumodlocba", "gostota",    "alkohol",
                                     "salkohol", "ekstrakt", "rsladkor",     "ekstraktbs", "skis",
                                     "hkis",     "nkis",     "ph",           "prosto",     "szveplo",
                                     "pepel",    "drugo",    "ocena",        "vino",       "posoda"},
                                    {22, 6, 22, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6, 6},
                                    {12, 10, 12, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 15, 10, 15, 15});
    return layout;
}

PregledBazeAnaliza::PregledBazeAnaliza() : PregledBazeAnaliza (juce::String()) {}

PregledBazeAnaliza::PregledBazeAnaliza (const juce::String& decisionFilter)
    : PregledBaze (buildQuery (decisionFilter), 0, getLayout())
{
    // With this many columns each keeps its own width, and the table scrolls sideways instead of
    // squeezing them into the window.
    table.getHeader().setStretchToFitActive (false);
}

PregledBazeAnaliza::~PregledBazeAnaliza() = default;
