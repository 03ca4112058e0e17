/*
 * Looks up what the booking methods write on a line about its wine: a label and a kind number. The
 * operation decides which tables are asked, and the queries are put together from shared pieces of
 * SQL. Both lookups use the connection in worker, so they give real answers only while a run is
 * under way and fall back to fixed values otherwise.
 */
#include "PorociloFADNVino.h"

#include "data/system/MostrelLog.h"

namespace
{
    const juce::String bottledWine = juce::String (2); // article kind of a batch's bottles

    // Opens a SELECT and ends before its FROM. The statement around it must provide the aliases a,
    // m, e and ser; the last three come from articleJoins().
    juce::String articleCase()
    {
        return "SELECT CASE WHEN a.tip=" + bottledWine
               + " THEN a.ime || ', ' || m.volumen || e.oznaka || ', ' || ser.letnik ELSE a.ime END ";
    }

    // Goes after a join that already defines a, since the batch is found through a.link.
    juce::String articleJoins()
    {
        return "LEFT JOIN serija AS ser ON ser.id=a.link LEFT JOIN model AS m ON m.id=ser.model LEFT JOIN enota AS e "
               "ON e.id=m.enota";
    }

    /** The wine of the entry's transfers: the vessel's typing valid on the
        journal date, else the wine's own variety, outgoing transfers first;
        expression names what is picked of the variety. */
    juce::String wineOfTransfers (const juce::String& typedExpression, const juce::String& ownExpression,
                                  const juce::String& entry)
    {
        // Yields a bracketed union named sortaunion with its filter, order and limit, so the
        // caller puts only a SELECT and FROM before it. The negated direction sorts the higher
        // code first. Within a direction the latest typing wins: of typings dated 1 March and 1
        // May, an entry of 1 June gets the one from May. The wine's own variety carries date 0 and
        // so comes last.
        return "(  SELECT " + typedExpression
               + " AS imena,tipsorta.id AS sortaid,g2.datum AS datum, -pretok.smer AS smer   FROM pretok  LEFT JOIN "
                 "posoda ON posoda.id=pretok.posoda  LEFT JOIN klet ON posoda.klet=klet.id  LEFT JOIN glavna AS g1 ON "
                 "g1.id=pretok.glavna  LEFT JOIN tipizacija ON tipizacija.posoda=posoda.id  LEFT JOIN glavna AS g2 ON "
                 "g2.id=tipizacija.glavna  LEFT JOIN sorta AS tipsorta ON tipsorta.id=tipizacija.sorta  WHERE "
                 "pretok.glavna="
               + entry + " AND g2.datum<=g1.datum UNION ALL   SELECT " + ownExpression
               + " AS imena,sorta.id AS sortaid,0 AS datum,-pretok.smer AS smer   FROM pretok LEFT JOIN vino ON "
                 "vino.id=pretok.vino LEFT JOIN sorta ON sorta.id=vino.sorta  WHERE pretok.glavna="
               + entry
               + " ) AS sortaunion WHERE sortaunion.sortaid>1   ORDER BY sortaunion.smer,sortaunion.datum DESC   "
                 "LIMIT 1 ";
    }

    bool movesArticles (int operation)
    {
        return operation == 17 || operation == 20 || operation == 23 || operation == 27 || operation == 29;
    }

    // Invoices can hold both wine and bottles, so the operation alone does not settle which label
    // applies; the lot does.
    bool isInvoice (int operation)
    {
        return operation == 14 || operation == 21 || operation == 22 || operation == 32;
    }

    // Operations 1 and 11 also move wine but are absent here, because both lookups answer them
    // earlier from their own tables.
    bool movesWine (int operation)
    {
        return operation == 6 || operation == 12 || operation == 26 || operation == 30 || operation == 31;
    }
} // namespace

juce::String PorociloFADNVino::getOznaka (int entryId, int operation, int lot)
{
    if (worker == nullptr)
    {
        MostrelLog::write ("PorociloFADNVino::getOznaka", "ERROR: manjka ena tabela");
        return "Neznano";
    }
    const juce::String entry (entryId);

    if (operation == 1)
        return worker->sqlQueryOneString (
            "SELECT sorta.sorta || ' ' || vino.letnik FROM trgatev LEFT JOIN vino ON vino.id=trgatev.vino LEFT JOIN "
            "sorta ON sorta.id=vino.sorta LEFT JOIN parcela ON parcela.id=vino.parcela WHERE trgatev.glavna="
            + entry);
    // Goes by the entry and ignores the lot, so the vessel's line and the bottles' line get the
    // same label.
    if (operation == 11)
        return worker->sqlQueryOneString (articleCase()
                                          + "FROM steklenicenje AS s LEFT JOIN artikel AS a ON a.id=s.artikel "
                                          + articleJoins() + " WHERE s.glavna=" + entry);
    // Must stand before the wine branch, which accepts invoices too. An invoice's bottle line
    // comes with its lot and is answered here; its wine line comes with lot 0 and falls through.
    if (movesArticles (operation) || (isInvoice (operation) && lot > 0))
        return worker->sqlQueryOneString (articleCase() + "FROM hramba AS h LEFT JOIN artikel AS a ON a.id=h.artikel "
                                          + articleJoins() + " WHERE h.id=" + juce::String (lot));
    // The inner query already yields at most one row, so the concatenation has a single text to
    // work on.
    if (movesWine (operation) || isInvoice (operation))
        return worker->sqlQueryOneString (
            "SELECT " + getSqlGroupConcat ("unikati.tekstpretok", " ")
            + " FROM (SELECT DISTINCT(sortaunion.imena) AS tekstpretok FROM "
            + wineOfTransfers ("tipsorta.sorta || ' ' || tipizacija.letnik", "sorta.sorta || ' ' || vino.letnik", entry)
            + ") AS unikati ");
    return "Neznano";
}

int PorociloFADNVino::getVrstavina (int entryId, int operation)
{
    if (worker == nullptr)
    {
        MostrelLog::write ("PorociloFADNVino::getVrstavina", "ERROR: manjka ena tabela");
        // The same value as for operations that none of the branches below covers.
        return 2;
    }
    const juce::String entry (entryId);

    if (operation == 1)
        return worker->sqlQueryOneInt ("SELECT sorta.tip FROM trgatev LEFT JOIN vino ON vino.id=trgatev.vino LEFT "
                                       "JOIN sorta ON sorta.id=vino.sorta WHERE trgatev.glavna="
                                       + entry);
    // An article of another kind has no batch variety to ask, so it gets the fallback value 2.
    if (operation == 11)
        return worker->sqlQueryOneInt ("SELECT CASE WHEN a.tip=" + bottledWine + " THEN sorta.tip ELSE " + bottledWine
                                       + " END FROM steklenicenje AS s LEFT JOIN artikel AS a ON a.id=s.artikel LEFT "
                                         "JOIN serija AS ser ON ser.id=a.link LEFT JOIN sorta ON sorta.id=ser.sorta "
                                         "WHERE s.glavna="
                                       + entry);
    // The column imena carries the variety's number here instead of a name, as the same union
    // serves both lookups.
    if (movesWine (operation) || isInvoice (operation))
        return worker->sqlQueryOneInt ("SELECT sortaunion.imena AS tekstpretok FROM "
                                       + wineOfTransfers ("tipsorta.tip", "sorta.tip", entry));
    return 2;
}
