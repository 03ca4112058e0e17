/*
 * Composes SQL text from small pieces that rely on the aliases p, r, g, s, d and ddv set by
 * from(); only load() runs a query, through the browser it is given. The amount columns are sums
 * over lines, so the query around them has to group by document.
 */
#include "KnjigaDDV.h"

#include "DavcniIzvoz.h"

#include "data/values/Decimal.h"
#include "invoices/DocumentAmounts.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    juce::String cents (const juce::String& x)
    {
        return Decimal::sqlCents (x);
    }

    juce::String rate (const juce::String& vatTable)
    {
        return Decimal::sqlPercent (vatTable + ".stopnja");
    }
} // namespace

juce::String KnjigaDDV::from()
{
    return " FROM postavka AS p LEFT JOIN racun AS r ON p.racun=r.id LEFT JOIN glavna AS g ON g.id=r.glavna LEFT "
           "JOIN stranka AS s ON s.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=s.drzava LEFT JOIN ddv ON "
           "p.ddv=ddv.id";
}

juce::String KnjigaDDV::vatDate()
{
    return "CASE WHEN r.tip IN (0,2) THEN r.datumopravila ELSE r.datumprejeto END";
}

juce::String KnjigaDDV::lineNet (const juce::String& line, const juce::String& document)
{
    return Decimal::sqlValue (line + ".kolicina") + "*" + Decimal::sqlValue (line + ".cena") + "*"
           + Decimal::sqlRemainderOfPercent (document + ".popust") + "*"
           + Decimal::sqlRemainderOfPercent (line + ".popust");
}

juce::String KnjigaDDV::net (const juce::String& kinds)
{
    return "SUM(CASE WHEN p.tip IN (" + kinds + ") THEN " + cents (lineNet ("p", "r")) + " ELSE 0 END)";
}

juce::String KnjigaDDV::netOfVatKinds (const juce::String& vatKinds)
{
    // A line without a VAT rate has NULL in ddv.tip and so counts as 0.
    return "SUM(CASE WHEN ddv.tip IN (" + vatKinds + ") THEN " + cents (lineNet ("p", "r")) + " ELSE 0 END)";
}

juce::String KnjigaDDV::vat (const juce::String& kinds, const juce::String& vatKinds)
{
    const auto counted = "p.tip IN (" + kinds + ") AND ddv.tip IN (" + vatKinds + ")";
    // Three lines of 0.33 at 22 percent: their sum 0.99 gives 0.2178, so 0.22 here, while perLine
    // rounds each 0.0726 to 0.07 and gives 0.21.
    const auto roundedOnce = cents ("SUM(CASE WHEN " + counted + " THEN " + cents (lineNet ("p", "r")) + "*"
                                    + rate ("ddv") + " ELSE 0 END)");
    const auto perLine =
        "SUM(CASE WHEN " + counted + " THEN " + cents (lineNet ("p", "r") + "*" + rate ("ddv")) + " ELSE 0 END)";

    // The aliases p2, v2 and p3 keep these lines apart from the outer p and ddv.
    const auto perRate = "COALESCE("
                         + DocumentAmounts::getPerRateVat ("CASE WHEN p2.tip IN (" + kinds + ") THEN "
                                                               + cents (lineNet ("p2", "r")) + " ELSE 0 END",
                                                           "v2.tip IN (" + vatKinds + ")", "p2", "v2", "p3")
                         + ",0)";

    return "CASE r.metoda WHEN 1 THEN " + roundedOnce + " WHEN 2 THEN " + perRate + " ELSE " + perLine + " END";
}

juce::String KnjigaDDV::when (const juce::String& condition, const juce::String& types, const juce::String& amount)
{
    // Conditions may contain OR, which binds looser than AND; without the parentheses the type
    // test would apply to the last alternative only.
    auto test = "(" + condition + ")";
    if (types.isNotEmpty())
        test << " AND r.tip IN (" << types << ")";
    return "CASE WHEN " + test + " THEN " + amount + " END";
}

juce::String KnjigaDDV::dateText (const juce::String& expression, const char* format)
{
    return "DATE_FORMAT(" + expression + ",'" + format + "')";
}

juce::String KnjigaDDV::heading (const juce::String& titleKey, const juce::String& startSql, const juce::String& endSql)
{
    return juce::translate (titleKey) + " " + DavcniIzvoz::getPeriodText (startSql, endSql);
}

void KnjigaDDV::load (PregledBaze& book, const juce::String& query)
{
    book.sqlQuery (query);
    book.showRows();
}
