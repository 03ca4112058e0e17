/*
 * Builds and runs the queries behind a family of sales and purchase reports, which differ only in
 * the Description and the SELECT text they pass in. The constructor sets up the table with a
 * condition that matches no line and keeps the bare SELECT. Each reload then writes the heading,
 * lets getPogoj turn the period and the picked partner, batch or article into conditions, appends
 * them to that SELECT and shows the result. Reports by line and by document part ways at the end
 * of the query: the former sort by date, the latter group by invoice.
 */
#include "PorociloProdaje.h"

#include "LineNetSql.h"

#include "data/values/Decimal.h"
#include "invoices/Racun.h"
#include "data/values/DateTime.h"

namespace
{
    // VAT is taken from the net already rounded and then rounded itself: a net of 10.03 at 22 %
    // gives 2.2066, so 2.21.
    juce::String roundedVat()
    {
        return Decimal::sqlCents (LineNetSql::rounded() + "*" + Decimal::sqlPercent ("ddv.stopnja"));
    }

    /** The column of the VAT date by document type; another type's own date. */
    constexpr const char* vatDate = "CASE WHEN r.tip IN (0,2) THEN r.datumopravila WHEN r.tip IN (10,12) THEN "
                                    "r.datumprejeto ELSE r.datum END";

    // The article's own ddv is renamed addv, because both templates use the name ddv for the VAT
    // amount.
    constexpr const char* articleColumns =
        "a.id AS id,a.link AS link,a.link2 AS link2,a.ddv AS addv,a.enota AS enota,a.parent AS parent,a.tip AS "
        "tip,a.active AS active";

    // Refers to r and p, so it has to follow the part of the FROM clause that introduces racun and
    // postavka.
    constexpr const char* joins = "LEFT JOIN racunstatus AS rs ON rs.id=r.status LEFT JOIN stranka AS s ON "
                                  "s.id=r.kupecracun LEFT JOIN ddv ON ddv.id=p.ddv";

    // These names repeat the aliases in articleColumns; a renamed alias has to change in both.
    const std::vector<const char*> hiddenArticle{"id", "link", "link2", "addv", "enota", "parent", "tip", "active"};
} // namespace

// The texts behind the description's pointers must outlive the report, since the title key is read
// again on each reload; the subclasses pass constants.
PorociloProdaje::PorociloProdaje (const juce::String& selectText, const ColumnSpec& layout, const Description& d)
    : PregledBaze (selectText + " WHERE 0", 0, layout), StrankaListener (1), select (selectText), description (d)
{
    setName (d.name);
    printSettings.setDefaults (d.name);
    printSettings.setOptions ({.paperSize = 0, .headerLines = 1, .fontSizeTable = 10});
    partialStatistics = true;

    auto& header = table.getHeader();
    // Stops only at the 0, so a list without it would be read past its end.
    for (auto* id = d.hiddenAtFirst; *id != 0; ++id)
        header.setColumnVisible (*id, false);
    header.setSortColumnId (d.sortColumn, true);
    header.setStretchToFitActive (true);
}

const juce::String& PorociloProdaje::lineTemplate()
{
    static const juce::String text = []
    {
        // A document of type 6 shows empty text for its amounts, while its count and litres stay.
        const auto money = [] (const juce::String& amount)
        { return "CASE WHEN r.tip=6 THEN '' ELSE " + amount + " END"; };
        // The gross adds the rounded VAT to the rounded net, so it equals the sum of the two
        // columns beside it. The unit price is rounded on its own, after both discounts.
        juce::StringArray columns{
            "r.leto AS leto",
            "r.oznaka AS oznaka",
            "s.ime AS kupec",
            juce::String (vatDate) + " AS datum",
            "a.ime AS aime",
            "CASE WHEN a.tip=2 THEN sor.sorta || ', ' || m.volumen || e.oznaka || ', ' || ser.letnik || '-' || "
            "ser.oznaka || ', ' || k.oznaka ELSE '' END AS lot",
            money (Decimal::sqlCents (Decimal::sqlValue ("p.cena") + "*" + Decimal::sqlRemainderOfPercent ("r.popust")
                                      + "*" + Decimal::sqlRemainderOfPercent ("p.popust")))
                + " AS cena",
            "p.kolicina AS stevilo",
            "p.kolicina * m.volumen * e.SI * 1e3 AS volumen",
            money (roundedVat()) + " AS ddv",
            money (LineNetSql::rounded()) + " AS znesek",
            money (roundedVat() + "+" + LineNetSql::rounded()) + " AS skupaj",
            "'RacunStatus_' || rs.ime AS rstatus",
            articleColumns,
        };
        return "SELECT " + columns.joinIntoString (",")
               + " FROM postavka AS p  LEFT JOIN artikel AS a ON a.id=p.artikel LEFT JOIN serija AS ser ON "
                 "ser.id=a.link LEFT JOIN sorta AS sor ON sor.id=ser.sorta LEFT JOIN model AS m ON m.id=ser.model "
                 "LEFT JOIN enota AS e ON e.id=m.enota LEFT JOIN kvaliteta AS k ON k.id=ser.kvaliteta LEFT JOIN "
                 "racun AS r ON r.id=p.racun "
               + joins;
    }();
    return text;
}

// One row per invoice arises only with the GROUP BY that reloadData appends. Rounding happens per
// line before summing: two lines of 10.03 at 22 % give 2.21 + 2.21 = 4.42, where VAT on the total
// 20.06 would give 4.41. The paid amount belongs to the invoice and repeats on each joined line,
// so it is not summed.
juce::String PorociloProdaje::documentTemplate (const char* dateColumn)
{
    juce::StringArray columns{
        "' ' || r.leto || ' ' AS leto",
        "r.oznaka AS oznaka",
        "s.ime AS kupec",
        "r." + juce::String (dateColumn) + " AS datum",
        "SUM(" + roundedVat() + ") AS ddv",
        "SUM(" + LineNetSql::rounded() + ") AS znesek",
        "SUM(" + roundedVat() + ")+SUM(" + LineNetSql::rounded() + ") AS skupaj",
        "r.placanavrednost AS placano",
        articleColumns,
    };
    return "SELECT " + columns.joinIntoString (",")
           + " FROM postavka AS p  LEFT JOIN artikel AS a ON a.id=p.artikel LEFT JOIN serija AS ser ON ser.id=a.link "
             "LEFT JOIN racun AS r ON r.id=p.racun "
           + joins;
}

const ColumnSpec& PorociloProdaje::lineLayout()
{
    // The lists pair up by position: 13 columns with 13 codes and 13 widths, then 6 measures with
    // 6 kinds. A new column needs an entry in each of its lists.
    static const ColumnSpec spec ("pregledbazeartikel_p_", hiddenArticle,
                                  {"leto", "oznaka", "kupec", "datum", "aime", "lot", "volumen", "stevilo", "cena",
                                   "znesek", "ddv", "skupaj", "rstatus"},
                                  {20, 6, 9, 22, 9, 6, 14, 20, 11, 11, 11, 11, 7},
                                  {5, 10, 25, 12, 10, 30, 10, 10, 10, 10, 10, 10, 10},
                                  {"oznaka", "volumen", "stevilo", "znesek", "ddv", "skupaj"}, {2, 3, 3, 3, 3, 3});
    return spec;
}

const ColumnSpec& PorociloProdaje::documentLayout (bool purchases)
{
    // Both layouts share these lists and differ only in their prefix, so a change here reaches
    // sales and purchases alike.
    static const std::vector<const char*> shown{"leto",   "oznaka", "kupec",  "datum",
                                                "znesek", "ddv",    "skupaj", "placano"};
    static const std::vector<int> codes{2, 6, 9, 22, 11, 11, 11, 11};
    static const std::vector<int> widths{5, 10, 25, 15, 10, 10, 10, 10};
    static const std::vector<const char*> measures{"oznaka", "znesek", "ddv", "skupaj", "placano"};
    static const std::vector<int> kinds{2, 3, 3, 3, 3};
    static const ColumnSpec sales ("pregledbazeartikel_k_", hiddenArticle, shown, codes, widths, measures, kinds);
    static const ColumnSpec bought ("pregledbazeartikel_d_", hiddenArticle, shown, codes, widths, measures, kinds);
    return purchases ? bought : sales;
}

juce::String PorociloProdaje::getStrankaLabel()
{
    return juce::translate (description.purchases ? "racunpregled_dobavitelj" : "racunpregled_kupec");
}

juce::String PorociloProdaje::getPogoj()
{
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add (description.purchases ? "r.tip IN (10,12)" : "r.tip IN (0,2)");
    if (description.lines)
        conditions.add ("a.tip IN (" + juce::String (2) + ")");
    // The start is included and the end is not: January runs from 1 January to below 1 February.
    if (startDate.isNotEmpty())
        conditions.add (Racun::getSqlDatumDDV (">=", startDate, "r"));
    if (endDate.isNotEmpty())
        conditions.add (Racun::getSqlDatumDDV ("<", endDate, "r"));

    const auto partner = getStranka (1);
    if (partner.id > 1)
        conditions.add ("r.kupecracun=" + juce::String (partner.id));

    if (description.lines)
    {
        const auto batch = getSerija();
        const auto article = getArtikel();
        // A batch is the narrower choice and wins: with batch 7 and article 12 picked, only
        // a.link=7 is added.
        if (batch.id > 1)
            conditions.add ("a.link=" + juce::String (batch.id));
        else if (article.id > 1)
            conditions.add ("a.id=" + juce::String (article.id));
        // The text already carries the order and the limit, so nothing may be appended after it.
        return PorociloPogoj::getPogoj() + " ORDER BY datum" + getLimit();
    }
    return PorociloPogoj::getPogoj();
}

void PorociloProdaje::reloadData()
{
    // The end is exclusive: the heading names the day before it, the last one counted.
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate (description.titleKey);
    if (startDate.isNotEmpty())
        title << juce::translate ("Porocilo_od") << DateTime (startDate).time.formatted (format);
    // Cutting to ten characters drops any time of day: "2024-02-01 00:00:00" becomes "2024-02-01"
    // and the heading names 2024-01-31.
    if (endDate.isNotEmpty())
        title << juce::translate ("Porocilo_do")
              << (DateTime (endDate.substring (0, 10)).time - juce::RelativeTime::days (1)).formatted (format);

    auto query = select + " WHERE " + getPogoj();
    // Grouping has to follow the conditions and precede the limit, which is why getPogoj leaves
    // the limit out for documents.
    if (!description.lines)
        query << " GROUP BY r.id " << getLimit();
    sqlQuery (query);
    showRows();
}
