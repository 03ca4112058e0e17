/*
 * Loads the harvest report: one SELECT text serves both the empty table at the start and each
 * reload. The setters collect date conditions, getPogoj adds the active flag and the grower, and
 * reloadData puts the joined conditions behind the SELECT, so dates and grower must be set before
 * it runs.
 */
#include "TrgatevPorocilo.h"

#include "data/values/DateTime.h"
#include "data/session/MySQLtoXml.h"

TrgatevPorocilo::TrgatevPorocilo() : PregledBaze (sqlTemplate() + " WHERE 0", 0, columnSpec()), StrankaListener (1)
{
    setName ("TrgatevPorocilo");
    printSettings.setDefaults ("TrgatevPorocilo");
    printSettings.setOptions ({.paperSize = 0, .headerLines = 1, .fontSizeTable = 10});
    table.getHeader().setStretchToFitActive (true);
}

const juce::String& TrgatevPorocilo::sqlTemplate()
{
    // The yield is volume over mass times 100: 700 out of 1000 gives 70. The left joins keep an
    // intake that has no plot, grower or movement, with those columns empty.
    static const juce::String text =
        "SELECT t.id AS tid,p.kmgmid AS kmgmid,p.dolgoime AS naziv,par.ime AS parcela,s.sorta AS sorta,g.datum AS "
        "datum,t.volumen AS masa,pretok.volumen AS volumen,pretok.volumen/t.volumen*1e2 AS ratio,g.opomba AS "
        "opomba,p.id AS pid,par.id AS parid,s.id AS sid FROM trgatev AS t  LEFT JOIN vino AS v ON v.id=t.vino LEFT "
        "JOIN sorta AS s ON s.id=v.sorta LEFT JOIN parcela AS par ON par.id=v.parcela LEFT JOIN stranka AS p ON "
        "p.id=par.vinogradnik LEFT JOIN glavna AS g ON g.id=t.glavna LEFT JOIN pretok ON pretok.glavna=t.glavna "
        "AND pretok.smer="
        // Only the movement into the vessel: the intake moves nothing out.
        + juce::String (1);
    return text;
}

const ColumnSpec& TrgatevPorocilo::columnSpec()
{
    // The names must match the aliases of the SELECT. The two lists of nine numbers are as long as
    // the list of visible columns, so a new column needs an entry in each.
    static const ColumnSpec spec (
        "porocilo_trgatevporocilo_", {"tid", "pid", "parid", "sid"},
        {"kmgmid", "naziv", "parcela", "sorta", "datum", "masa", "volumen", "ratio", "opomba"},
        {2, 6, 6, 2, 22, 17, 17, 16, 9}, {10, 25, 15, 10, 12, 15, 15, 12, 25},
        {"kmgmid", "masa", "volumen", "ratio:volumen:masa"}, {2, 3, 3, 8});
    return spec;
}

juce::String TrgatevPorocilo::getStrankaLabel()
{
    return juce::translate ("porocilo_trgatevporocilo_naziv");
}

void TrgatevPorocilo::setStartDate (const juce::String& date)
{
    if (date.isNotEmpty())
        conditions.add ("datum>='" + MySQLtoXml::escapeString (date) + "'");
    PorociloPogoj::setStartDate (date);
}

void TrgatevPorocilo::setEndDate (const juce::String& date)
{
    // With an end date of 1 April, 31 March is the last day that counts.
    if (date.isNotEmpty())
        conditions.add ("datum<'" + MySQLtoXml::escapeString (date) + "'");
    PorociloPogoj::setEndDate (date);
}

juce::String TrgatevPorocilo::getPogoj()
{
    conditions.add ("t.active>0");
    const auto grower = getStranka (1);
    if (grower.id > 1)
        conditions.add ("p.id=" + juce::String (grower.id));
    return PorociloPogoj::getPogoj();
}

void TrgatevPorocilo::reloadData()
{
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate ("porocilo_trgatevporocilo_naslov_porocila") + juce::translate ("Porocilo_od")
            + DateTime (startDate).time.formatted (format);
    // The end is exclusive: the period's last day is the day before it.
    title = title.trim() + juce::translate ("Porocilo_do")
            + DateTime (DateTime (endDate).previousDayStartSql()).time.formatted (format);

    // getPogoj adds to the conditions as it runs, so it is called just once per reload. The order
    // puts the lines of a plot together, and printReport takes plots in the order they first
    // appear.
    sqlQuery (sqlTemplate() + " WHERE " + getPogoj() + " ORDER BY pid,parid" + getLimit());
    updateTableContent();
    selectReferencedRow();
}
