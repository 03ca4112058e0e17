/*
 * Lists the documents issued to EU customers outside Slovenia in a period, with one net sum for
 * each. The constructor runs the shared SELECT with a condition that is never true, which yields
 * the columns without rows; reloadData runs it again with the conditions from getPogoj. Both add
 * the grouping that the SUM in the SELECT relies on.
 */
#include "Rekapit.h"

#include "DavcniIzvoz.h"

#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "invoices/Racun.h"

namespace
{
    // The goods and service lines; every other kind counts nothing.
    const char* const suppliedKinds = "2,3,4,5,6";

    /** A line's exact net, only for the supplied kinds (the integer factors
        1 and 0 keep it exact). */
    juce::String suppliedNet()
    {
        // The two discounts multiply rather than add: 10 percent on the document and 10 on the
        // line leave 81 percent, not 80.
        return Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
               + Decimal::sqlRemainderOfPercent ("r.popust") + "*" + Decimal::sqlRemainderOfPercent ("p.popust")
               + "*(CASE WHEN p.tip IN (" + suppliedKinds + ") THEN 1 ELSE 0 END)";
    }

    juce::String formatDay (const juce::Time& day)
    {
        return day.formatted (juce::translate ("%Y-%m-%d"));
    }
} // namespace

const juce::String& Rekapit::sqlTemplate()
{
    static const juce::String text = []
    {
        // Rounding comes before the sum, so two lines of 1.004 give 2.00, not 2.01.
        const juce::StringArray columns{
            "CASE WHEN r.tip IN (" + juce::String (0) + "," + juce::String (2)
                + ") THEN r.datumopravila ELSE r.datumprejeto END AS datumddv",
            "g.dt AS datumknjizenja",
            "r.oznaka AS dokument",
            "s.ime AS kupec",
            // || concatenates: every connection runs with PIPES_AS_CONCAT.
            "d.kratica || ' - ' || d.ime AS a1",
            "s.davcna AS davcna",
            "SUM(" + Decimal::sqlCents (suppliedNet()) + ") AS a3",
            "0.0 AS a4",
            "0.0 AS a5",
            "0.0 AS a6",
        };
        return "SELECT " + columns.joinIntoString (",")
               + " FROM postavka AS p LEFT JOIN racun AS r ON p.racun=r.id LEFT JOIN glavna AS g ON g.id=r.glavna "
                 "LEFT JOIN stranka AS s ON s.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=s.drzava LEFT JOIN ddv "
                 "ON p.ddv=ddv.id";
    }();
    return text;
}

const ColumnSpec& Rekapit::columnSpec()
{
    static const ColumnSpec spec (
        "rekapit_", {}, {"datumddv", "datumknjizenja", "dokument", "kupec", "a1", "davcna", "a3", "a4", "a5", "a6"},
        {22, 22, 2, 6, 6, 6, 12, 12, 12, 12}, {15, 15, 15, 25, 15, 15, 10, 10, 10, 10},
        {"davcna", "a3", "a4", "a5", "a6"}, {2, 3, 3, 3, 3});
    return spec;
}

// Without the grouping the sums over no line would still make one (empty) row.
Rekapit::Rekapit()
    : PeriodReport ({"Rekapit", 10, 4, 0, 1, false, {1, 2, 3, 4}}, sqlTemplate() + " WHERE 0 GROUP BY r.id",
                    columnSpec())
{
}

juce::String Rekapit::getPogoj()
{
    // Added before the base class puts the text together, or they would be missing from it. The
    // test on d also drops customers without a country, whose joined columns are NULL.
    conditions.add ("d.eu=1 AND d.kratica!='SI' AND s.tipdavka");
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add ("r.tip IN (" + juce::String (0) + "," + juce::String (2) + ")");
    return PorociloPogoj::getPogoj() + " GROUP BY r.id ORDER BY datumddv ASC" + getLimit();
}

juce::String Rekapit::getFirstDayText() const
{
    if (!DateTime::isValidSqlDateTime (startDate))
        return startDate;
    return formatDay (DateTime (startDate).time);
}

juce::String Rekapit::getLastDayText() const
{
    if (!DateTime::isValidSqlDateTime (endDate))
        return endDate;
    // An end with another time of day, such as 23:59:59, already lies in the last day and is not
    // counted back.
    if (!endDate.endsWith ("00:00:00"))
        return formatDay (DateTime (endDate).time);
    // Counted back from noon: a day of a daylight-saving change is not 24 hours long.
    DateTime day (endDate.substring (0, 10));
    // An end of 2024-04-01 00:00:00 gives 31 March. Counted from midnight, where that day has only
    // 23 hours, it would land on 30 March at 23:00.
    return formatDay (day.time - juce::RelativeTime::days (1));
}

void Rekapit::reloadData()
{
    // Assigned afresh, so that repeated reloads do not pile up period texts.
    title = TRANS ("obrazec_rekapit");
    if (startDate.isNotEmpty() && endDate.isNotEmpty())
        title << DavcniIzvoz::getPeriodText (startDate, endDate);

    sqlQuery (sqlTemplate() + " WHERE " + getPogoj());

    showRows();
}
