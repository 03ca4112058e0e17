/*
 * Lists invoice lines with their gross amount in one of two columns, receipts or expenditures,
 * depending on the invoice type. The constructor shows the query without rows; a reload writes the
 * title and runs the same SELECT with the conditions from getPogoj, both using the period in
 * startDate and endDate. The difference column stays hidden at rest and is switched on just for
 * the statistics block.
 */
#include "PorociloFADNDenar.h"

#include "LineNetSql.h"

#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "invoices/Racun.h"

namespace
{
    // The VAT is taken from the rounded net and rounded itself before the sum: a net of 10.05 at
    // 22 percent gives 2.211, so 2.21, and a gross of 12.26. The text is a sum without brackets,
    // which fits a CASE branch but not a factor.
    juce::String gross()
    {
        const auto net = LineNetSql::rounded();
        return Decimal::sqlCents (net + "*" + Decimal::sqlPercent ("d.stopnja")) + "+" + net;
    }
} // namespace

PorociloFADNDenar::PorociloFADNDenar() : PregledBaze (sqlTemplate() + " WHERE 0", 0, columnSpec())
{
    setName ("PorociloFADNDenar");
    printSettings.setDefaults ("PorociloFADNDenar");
    printSettings.setOptions ({.paperSize = 1, .headerLines = 2, .fontSizeTable = 10});

    // The rows keep the order of the query (by date, as numbered).
    auto& header = table.getHeader();
    // Column ids start at 1, so 0 means that no column sorts the table.
    header.setSortColumnId (0, true);
    header.setColumnVisible (vrstavinaColumn, false);
    header.setColumnVisible (razlikaColumn, false);
    header.setStretchToFitActive (true);
}

const juce::String& PorociloFADNDenar::sqlTemplate()
{
    static const juce::String text = []
    {
        // The ELSE branch stands for received invoices because getPogoj lets through types 0, 2,
        // 10 and 12 alone. A type 10 line of 12.26 gets 0.0 as prejemek and 12.26 as izdatek.
        const auto issued = [] (const juce::String& yes, const juce::String& no)
        { return "CASE WHEN r.tip IN (0,2) THEN " + yes + " ELSE " + no + " END"; };
        // The order matters: vrstavinaColumn (9) and razlikaColumn (15) are positions in this
        // list.
        juce::StringArray columns{
            "0 AS _rownumber_",
            "r.id * 1000 + p.id AS pridx",
            "r.id AS rid",
            "p.id AS pid",
            "r.tip AS rtip",
            "r.oznaka AS oznaka",
            issued ("r.datumopravila", "r.datumprejeto") + " AS datum",
            "p.opis AS opis",
            "CASE WHEN artikel.tip=2 THEN sorta.tip ELSE 2 END AS vrstavina",
            "d.stopnja AS ddv",
            "p.kolicina AS kolicina",
            "p.enota AS em",
            issued (gross(), "0.0") + " AS prejemek",
            issued ("0.0", gross()) + " AS izdatek",
            "0 AS razlika",
            "p.tip AS dejavnost",
        };
        return "SELECT " + columns.joinIntoString (",")
               + " FROM postavka AS p  LEFT JOIN racun AS r ON r.id=p.racun LEFT JOIN ddv AS d ON d.id=p.ddv LEFT "
                 "JOIN artikel ON artikel.id=p.artikel LEFT JOIN serija ON serija.id=artikel.link LEFT JOIN sorta ON "
                 "sorta.id=serija.sorta";
    }();
    return text;
}

const ColumnSpec& PorociloFADNDenar::columnSpec()
{
    // The two 13-number lists run parallel to the 13 visible columns, and the four totals to their
    // four codes.
    static const ColumnSpec spec ("porocilofadndenar_", {"pridx", "rid", "pid"},
                                  {"_rownumber_", "rtip", "oznaka", "datum", "opis", "vrstavina", "ddv", "kolicina",
                                   "em", "prejemek", "izdatek", "razlika", "dejavnost"},
                                  {20, 4, 6, 22, 9, 26, 16, 14, 2, 11, 11, 11, 5},
                                  {3, 7, 10, 12, 30, 8, 6, 7, 4, 13, 13, 13, 20},
                                  {"oznaka", "prejemek", "izdatek", "razlika:prejemek:izdatek"}, {2, 3, 3, 7});
    return spec;
}

juce::String PorociloFADNDenar::getPogoj()
{
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add ("r.tip IN (0,2,10,12)");
    // WHERE cannot use the alias datum, so the period is tested on an expression over r; ORDER BY
    // below can use the alias.
    if (startDate.isNotEmpty())
        conditions.add (Racun::getSqlDatumDDV (">=", startDate, "r"));
    if (endDate.isNotEmpty())
        conditions.add (Racun::getSqlDatumDDV ("<", endDate, "r"));
    return PorociloPogoj::getPogoj() + " ORDER BY datum" + getLimit();
}

void PorociloFADNDenar::reloadData()
{
    // The end is exclusive: the title names the day before it, counted back
    // from the noon of the end's date so that no daylight-saving change moves it.
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate ("porocilofadndenar_naslov_porocila");
    if (startDate.isNotEmpty())
        title << juce::translate ("Porocilo_od") << DateTime (startDate).time.formatted (format);
    if (endDate.isNotEmpty())
        title << juce::translate ("Porocilo_do")
              << (DateTime (endDate.substring (0, 10)).time - juce::RelativeTime::days (1)).formatted (format);

    sqlQuery (sqlTemplate() + " WHERE " + getPogoj());
    updateTableContent();
    selectReferencedRow();
}

int PorociloFADNDenar::printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y)
{
    // The block lists the measures of the visible columns only.
    auto& header = table.getHeader();
    if (!header.isColumnVisible (razlikaColumn))
        header.setColumnVisible (razlikaColumn, true);
    // The result is held so that the column is hidden again before returning, for calls without a
    // target too.
    const int result = PregledBaze::printTableStats (target, area, start, y);
    header.setColumnVisible (razlikaColumn, false);
    return result;
}
