#include "DDVPregled.h"

#include "DavcniIzvoz.h"

#include "data/MostrelLog.h"
#include "invoices/DocumentAmounts.h"
#include "invoices/Racun.h"
#include "ui/browser/Statistika.h"

namespace
{
    // Which partners a field takes (s: the document's customer or supplier, d: its country).
    const char* const homeOrUnregistered = "(d.kratica='SI' OR NOT s.tipdavka OR d.eu=0)";
    const char* const selfTaxed = "(d.kratica='SI' OR (NOT s.tipdavka AND d.eu=1))";
    const char* const euRegistered = "d.eu=1 AND d.kratica!='SI' AND s.tipdavka";
    const char* const outsideEu = "d.eu!=1";
    const char* const homeRegistered = "(d.eu AND d.kratica='SI' AND s.tipdavka)";
    const char* const otherEuRegistered = "d.eu AND d.kratica!='SI' AND s.tipdavka";

    const char* const issuedTypes = "(0,2)";
    const char* const receivedTypes = "(10,12)";

    const char* const issuedKinds = "2,3,4,5,6";
    const char* const purchaseKinds = "101,102,103,104,107,115";

    juce::String kindSelector (const juce::String& kinds)
    {
        return "CASE WHEN p.tip IN (" + kinds + ") THEN 1 ELSE 0 END";
    }

    // Deductible VAT: the self-taxed purchases only from a partner at home or
    // one not registered for VAT.
    juce::String deductibleSelector()
    {
        return "CASE WHEN p.tip IN (" + juce::String (purchaseKinds)
               + ") THEN 1 WHEN p.tip IN (118) AND (d.kratica='SI' OR NOT s.tipdavka) THEN 1 ELSE 0 END";
    }

    /** A line's exact net restricted to the kinds of the selector (the integer
        factors 1 and 0 keep it exact). */
    juce::String net (const juce::String& selector)
    {
        return Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
               + Decimal::sqlRemainderOfPercent ("r.popust") + "*" + Decimal::sqlRemainderOfPercent ("p.popust") + "*("
               + selector + ")";
    }

    juce::String rateOfVatKinds (const juce::String& vatKinds)
    {
        return "(CASE WHEN ddv.tip IN (" + vatKinds + ") THEN " + Decimal::sqlPercent ("ddv.stopnja") + " ELSE 0 END)";
    }

    juce::String roundedNetSum (const juce::String& selector)
    {
        return "SUM(" + Decimal::sqlCents (net (selector)) + ")";
    }

    /** The document's VAT of the kinds by its own method: 1 the rounded nets'
        VAT rounded once, 2 per VAT rate the rate's rounded net total taxed and
        rounded and summed, any other each line's VAT rounded. */
    juce::String vatByMethod (const juce::String& selector, const juce::String& vatKinds)
    {
        const auto method1 =
            Decimal::sqlCents ("SUM(" + Decimal::sqlCents (net (selector)) + "*" + rateOfVatKinds (vatKinds) + ")");
        // The selector may name the document's partner (s, d): the subquery's
        // lines "p" and rates "ddv" belong to the same document as the row's.
        const auto method2 = "COALESCE("
                             + DocumentAmounts::getPerRateVat (Decimal::sqlCents (net (selector)),
                                                               "ddv.tip IN (" + vatKinds + ")", "p", "ddv", "pd")
                             + ",0)";
        const auto method0 = "SUM(" + Decimal::sqlCents (net (selector) + "*" + rateOfVatKinds (vatKinds)) + ")";
        return "CASE WHEN r.metoda=1 THEN " + method1 + " WHEN r.metoda=2 THEN " + method2 + " ELSE " + method0
               + " END";
    }

    juce::String field (const juce::String& partners, const char* types, const juce::String& shape, const char* column)
    {
        const auto condition =
            (partners.isNotEmpty() ? "(" + partners + ") AND " : juce::String()) + "r.tip IN " + types;
        return "CASE WHEN " + condition + " THEN " + shape + " ELSE NULL END AS " + column;
    }
} // namespace

const juce::String& DDVPregled::sqlTemplate()
{
    static const juce::String text = []
    {
        const auto issued = kindSelector (issuedKinds);
        const auto purchases = kindSelector (purchaseKinds);
        const auto purchasesWithoutServices = kindSelector ("101,103,104,107,115");
        const auto services = kindSelector ("102");
        const auto selfTaxedPurchase = kindSelector ("118");
        const auto deductible = deductibleSelector();

        juce::StringArray columns{
            "CASE WHEN r.tip IN (0,2) THEN r.datumopravila ELSE r.datumprejeto END AS datumddv",
            "g.dt AS datumknjizenja",
            "r.oznaka AS dokument",
            "s.ime AS kupec",
            "s.davcna AS davcna",
            field (homeOrUnregistered, issuedTypes, roundedNetSum (issued), "p11"),
            field (selfTaxed, issuedTypes, roundedNetSum (kindSelector ("7")), "p11a"),
            field (euRegistered, issuedTypes, roundedNetSum (issued), "p12"),
            "0.0 AS p13",
            "0.0 AS p14",
            "0.0 AS p15",
            field (homeOrUnregistered, issuedTypes, vatByMethod (issued, "1"), "p21"),
            field (homeOrUnregistered, issuedTypes, vatByMethod (issued, "2"), "p22"),
            field (euRegistered, receivedTypes, vatByMethod (purchasesWithoutServices, "1"), "p23"),
            field (euRegistered, receivedTypes, vatByMethod (services, "1"), "p23a"),
            field (euRegistered, receivedTypes, vatByMethod (purchasesWithoutServices, "2"), "p24"),
            field (euRegistered, receivedTypes, vatByMethod (services, "2"), "p24a"),
            field (selfTaxed, receivedTypes, vatByMethod (selfTaxedPurchase, "1"), "p25"),
            field (selfTaxed, receivedTypes, vatByMethod (selfTaxedPurchase, "2"), "p25a"),
            field (outsideEu, receivedTypes, vatByMethod (purchases, "1,2"), "p26"),
            field (homeRegistered, receivedTypes, roundedNetSum (purchases), "p31"),
            field (selfTaxed, receivedTypes, roundedNetSum (selfTaxedPurchase), "p31a"),
            field (otherEuRegistered, receivedTypes, roundedNetSum (kindSelector ("101,103,104,107")), "p32"),
            field (otherEuRegistered, receivedTypes, roundedNetSum (services), "p32a"),
            field ({}, receivedTypes, roundedNetSum (kindSelector ("106,113,114,116")), "p33"),
            field ({}, receivedTypes, roundedNetSum (kindSelector ("115")), "p34"),
            field ({}, receivedTypes, roundedNetSum (kindSelector ("104,107")), "p35"),
            field ({}, receivedTypes, vatByMethod (deductible, "1"), "p41"),
            field ({}, receivedTypes, vatByMethod (deductible, "2"), "p42"),
            field ({}, receivedTypes, vatByMethod (purchases, "3"), "p43"),
        };
        return "SELECT " + columns.joinIntoString (",")
               + " FROM postavka AS p LEFT JOIN racun AS r ON p.racun=r.id LEFT JOIN glavna AS g ON g.id=r.glavna "
                 "LEFT JOIN stranka AS s ON s.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=s.drzava LEFT JOIN ddv "
                 "ON p.ddv=ddv.id";
    }();
    return text;
}

const juce::StringArray& DDVPregled::fieldColumns()
{
    static const juce::StringArray columns{"p11",  "p11a", "p12",  "p13", "p14",  "p15", "p21", "p22",  "p23",
                                           "p23a", "p24",  "p24a", "p25", "p25a", "p26", "p31", "p31a", "p32",
                                           "p32a", "p33",  "p34",  "p35", "p41",  "p42", "p43"};
    return columns;
}

const ColumnSpec& DDVPregled::columnSpec()
{
    static const ColumnSpec spec ("ddvizdaniracuni_", {}, {"datumddv", "datumknjizenja",
                                                           "dokument", "kupec",
                                                           "davcna",   "p11",
                                                           "p11a",     "p12",
                                                           "p13",      "p14",
                                                           "p15",      "p21",
                                                           "p22",      "p23",
                                                           "p23a",     "p24",
                                                           "p24a",     "p25",
                                                           "p25a",     "p26",
                                                           "p31",      "p31a",
                                                           "p32",      "p32a",
                                                           "p33",      "p34",
                                                           "p35",      "p41",
                                                           "p42",      "p43"},
                                  {22, 22, 2,  6,  2,  12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                   12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
                                  {15, 15, 15, 25, 15, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                   10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                                  {"davcna", "p11",  "p11a", "p12",  "p13", "p14",  "p15", "p21", "p22",
                                   "p23",    "p23a", "p24",  "p24a", "p25", "p25a", "p26", "p31", "p31a",
                                   "p32",    "p32a", "p33",  "p34",  "p35", "p41",  "p42", "p43"},
                                  {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    return spec;
}

// Without the grouping the sums over no line would still make one (empty) row.
DDVPregled::DDVPregled()
    : PeriodReport ({"DDVPregled", 12, 3, 0, 1, false, {}}, sqlTemplate() + " WHERE 0 GROUP BY r.id", columnSpec())
{
}

juce::String DDVPregled::getPogoj()
{
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add ("r.tip IN (" + juce::String ("0,2,10,12") + ")");
    return PorociloPogoj::getPogoj() + " GROUP BY r.id ORDER BY datumddv ASC" + getLimit();
}

void DDVPregled::reloadData()
{
    title = TRANS ("obrazec_ddv_1");
    if (startDate.isNotEmpty() && endDate.isNotEmpty())
        title << DavcniIzvoz::getPeriodText (startDate, endDate);

    sqlQuery (sqlTemplate() + " WHERE " + getPogoj());

    auto& header = table.getHeader();
    sortOrderChanged (header.getSortColumnId(), header.isSortedForwards());
    updateTableContent();
    selectReferencedRow();
}

Decimal DDVPregled::getDDVDifference()
{
    auto* bar = getStatistika();
    if (bar == nullptr || bar->getStatsItem() == nullptr)
    {
        MostrelLog::write ("DDVPregled::getDDVDifference", "ERROR: no stats");
        return {};
    }

    const auto* totals = bar->getStatsItem();
    auto sum = [totals] (std::initializer_list<const char*> names)
    {
        Decimal total;
        for (auto* name : names)
            total += Decimal::fromText (totals->getStringAttribute (name));
        return total;
    };
    return sum ({"p21", "p22", "p23", "p23a", "p24", "p24a", "p25", "p25a", "p26"}) - sum ({"p41", "p42", "p43"});
}

std::pair<juce::String, juce::String> DDVPregled::getBalanceTexts (Decimal difference)
{
    // Field 52 carries the excess as the negative difference itself.
    const Decimal zero;
    return {TRANS ("ddvizdaniracuni_stats_p51") + (difference > zero ? difference : zero).toDisplayString2(),
            TRANS ("ddvizdaniracuni_stats_p52") + (difference < zero ? difference : zero).toDisplayString2()};
}
