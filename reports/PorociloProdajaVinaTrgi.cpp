#include "PorociloProdajaVinaTrgi.h"

#include "WinePlaceholders.h"

#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    /** The colour of a variety of that alias: white 1, red 0, else empty. */
    juce::String colourOf (const char* alias)
    {
        const juce::String a (alias);
        return "CASE WHEN " + a + ".tip=" + juce::String (1) + " THEN '{belovino}' WHEN " + a
               + ".tip=" + juce::String (0) + " THEN '{rdecevino}' ELSE '' END";
    }

    // Home is country 185; a buyer elsewhere in the EU is the EU market. A buyer
    // without a country has no market at all (NULL) and forms its own group.
    const char* const market =
        "CASE WHEN d.id=185 THEN d.ime ELSE CASE WHEN d.eu=1 THEN 'EU' ELSE 'Izvoz (' || d.kratica || ')' END END "
        "AS trg,d.kratica AS kratica";

    /** The line's net after the document's and the line's discount, in cents. */
    juce::String netColumn()
    {
        return Decimal::sqlCents (Decimal::sqlValue ("p.cena") + "*" + Decimal::sqlValue ("p.kolicina") + "*"
                                  + Decimal::sqlRemainderOfPercent ("r.popust") + "*"
                                  + Decimal::sqlRemainderOfPercent ("p.popust"))
               + " AS pznesek";
    }

    /** Litres of bottles of that count, to the millionth of a litre: the factors
        are multiplied first, so a unit far below a litre is not cut to zero. */
    juce::String litres (const char* count)
    {
        return Decimal::sqlValue (juce::String (count) + " * m.volumen * e.SI * 1e3") + " AS pvolumen";
    }

    const char* const batchAndBuyer =
        " LEFT JOIN serija AS ser ON ser.id=a.link LEFT JOIN kvaliteta AS k ON k.id=ser.kvaliteta LEFT JOIN sorta AS "
        "s ON s.id=ser.sorta LEFT JOIN model AS m ON m.id=ser.model LEFT JOIN enota AS e ON e.id=m.enota LEFT JOIN "
        "racun AS r ON p.racun=r.id LEFT JOIN glavna AS g ON g.id=r.glavna LEFT JOIN stranka AS kupec ON "
        "kupec.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=kupec.drzava";

    /** The query of the constructor: no rows, the columns give the header. */
    juce::String emptyMarketQuery()
    {
        return PorociloProdajaVinaTrgi::sqlTemplate() + "(" + PorociloProdajaVinaTrgi::sqlPostavke()
               + " WHERE 0) AS sql1 WHERE 0";
    }

    /** The journal date compared with the date text: the end is exclusive. */
    juce::String journalDateBound (const char* comparison, const juce::String& date)
    {
        return juce::String ("g.datum") + comparison + "'" + MySQLtoXml::escapeString (date) + "'";
    }
} // namespace

PorociloProdajaVinaTrgi::PorociloProdajaVinaTrgi()
    : PeriodReport ({"PorociloProdajaVinaTrgi", 12, 1, 0, 1, true, {}}, emptyMarketQuery(), columnSpec(),
                    journalDateBound)
{
}

const juce::String& PorociloProdajaVinaTrgi::sqlTemplate()
{
    // SUM(pznesek) and SUM(pvolumen) are decimals: the price is their exact
    // ratio rounded once, halves away from zero; no litres give no price (NULL).
    static const juce::String text =
        "SELECT kakovost,barva,trg,GROUP_CONCAT(DISTINCT kratica) AS drzava,SUM(pvolumen) AS volumen,SUM(pznesek) AS "
        "znesek,ROUND(SUM(pznesek)/SUM(pvolumen),4) AS pcena FROM ";
    return text;
}

const juce::String& PorociloProdajaVinaTrgi::sqlPostavke()
{
    static const juce::String text =
        "SELECT k.oznaka AS kakovost," + colourOf ("s") + " AS barva," + market + ", " + litres ("p.kolicina")
        + ",CASE WHEN h.kosovnica>1 THEN 0 ELSE 1 END * " + netColumn()
        + " FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link LEFT JOIN artikel AS a ON a.id=h.artikel"
        + batchAndBuyer;
    return text;
}

const juce::String& PorociloProdajaVinaTrgi::sqlKosovnice()
{
    // Kit ids 0 and 1 both mean no kit: row 1 of kosovnica is a placeholder,
    // so a lot of id 1 is sold as itself and lines filed under kit 1 are none.
    // A kit whose list price is 0 divides by zero: the server gives NULL, so the
    // line adds no amount while its litres still count.
    static const juce::String text =
        "SELECT k.oznaka AS kakovost," + colourOf ("s") + " AS barva," + market + ", "
        + litres ("kos.stevilo * p.kolicina") + ",CASE WHEN h.kosovnica>1 THEN " + Decimal::sqlValue ("kos.stevilo")
        + " * " + Decimal::sqlValue ("a.cena") + " / sumkosovnica.najbicena ELSE 0 END * " + netColumn()
        + " FROM postavka AS p LEFT JOIN hramba AS h ON h.id=p.link JOIN pkosovnica AS kos ON "
          "kos.kosovnica=h.kosovnica LEFT JOIN artikel AS a ON a.id=kos.artikel LEFT JOIN (SELECT SUM("
        + Decimal::sqlValue ("artikel.cena") + "*" + Decimal::sqlValue ("pkosovnica.stevilo")
        + ") AS najbicena,kosovnica FROM pkosovnica LEFT JOIN artikel ON artikel.id=pkosovnica.artikel GROUP BY "
          "pkosovnica.kosovnica) AS sumkosovnica ON sumkosovnica.kosovnica=h.kosovnica"
        + batchAndBuyer;
    return text;
}

const ColumnSpec& PorociloProdajaVinaTrgi::columnSpec()
{
    static const ColumnSpec spec ("porocilo_prodajavina_potrgih_", {},
                                  {"kakovost", "barva", "trg", "drzava", "volumen", "znesek", "pcena"},
                                  {2, 2, 6, 6, 14, 14, 15}, {15, 10, 10, 10, 15, 15, 15},
                                  {"kakovost", "volumen", "znesek", "pcena:znesek:volumen"}, {2, 3, 3, 8});
    return spec;
}

juce::String PorociloProdajaVinaTrgi::getPogoj()
{
    conditions.add ("r.tip IN (" + juce::String (0) + "," + juce::String (2) + ")");
    conditions.add ("r.status>=" + juce::String (30));
    return PorociloPogoj::getPogoj();
}

void PorociloProdajaVinaTrgi::reloadData()
{
    // The end is exclusive: the title names the day before it, the period's last.
    // Counted back from the noon of the end's date, so a daylight-saving change
    // cannot move it to another day.
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate ("porocilo_prodajavina_potrgih_naslov_porocila");
    if (startDate.isNotEmpty())
        title << juce::translate ("Porocilo_od") << DateTime (startDate).time.formatted (format);
    if (endDate.isNotEmpty())
        title << juce::translate ("Porocilo_do")
              << (DateTime (endDate.substring (0, 10)).time - juce::RelativeTime::days (1)).formatted (format);

    const juce::String wine ("a.tip IN (" + juce::String (2) + ") AND ");
    // Each part takes the pieces; the second call appends the fixed ones once more, which selects the same.
    const auto lots = getPogoj();
    const auto kits = getPogoj();
    const auto query = sqlTemplate() + " (" + WinePlaceholders::fill (sqlPostavke()) + " WHERE h.kosovnica<2 AND "
                       + wine + lots + " UNION ALL " + WinePlaceholders::fill (sqlKosovnice())
                       + " WHERE h.kosovnica>1 AND " + wine + kits + " ) AS sql2"
                       + " GROUP BY trg,barva,kakovost ORDER BY kakovost,barva,trg" + getLimit();
    sqlQuery (query);

    showRows();
}
