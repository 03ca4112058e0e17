#include "DDVPregled.h"

#include "DavcniIzvoz.h"

#include "data/system/MostrelLog.h"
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

    /** The line kinds the return tells apart, each in one class only, so that
        a field over several of them adds up their sums. */
    struct LineClass
    {
        const char* name;
        const char* kinds;
    };
    const LineClass lineClasses[] = {
        {"sale", "2,3,4,5,6"}, {"own", "7"},     {"goods", "101,103"}, {"nonEu", "104,107"},
        {"service", "102"},    {"other", "115"}, {"selfTaxed", "118"}, {"exempt", "106,113,114,116"},
    };

    // What the fields take, as sums of the classes above.
    const char* const issued = "sale";
    const char* const purchasesWithoutServices = "goods,nonEu,other";
    const char* const services = "service";
    const char* const selfTaxedPurchase = "selfTaxed";
    const char* const purchases = "goods,nonEu,other,service";

    // Deductible VAT takes the self-taxed purchases only from a partner at
    // home or one not registered for VAT.
    const char* const deductiblePartner = "(d.kratica='SI' OR NOT s.tipdavka)";

    /** A line's exact net. */
    juce::String net()
    {
        return Decimal::sqlValue ("p.kolicina") + "*" + Decimal::sqlValue ("p.cena") + "*"
               + Decimal::sqlRemainderOfPercent ("rp.popust") + "*" + Decimal::sqlRemainderOfPercent ("p.popust");
    }

    /** The documents and the tables the condition and the columns name them by. */
    const char* const documents = "racun AS r LEFT JOIN glavna AS g ON g.id=r.glavna LEFT JOIN stranka AS s ON "
                                  "s.id=r.kupecracun LEFT JOIN drzava AS d ON d.id=s.drzava";

    /** The lines of the documents the condition selects, summed per document,
        VAT rate and class (c, NULL for a kind of no class): the rounded nets
        (n) and, for method 0, each line's VAT rounded on its own (v); then spread per
        document and rate into a column pair for each class (n_, v_) beside
        the rate as a fraction (pct). A line's amounts are computed once, and
        only for the selected documents. */
    juce::String linesPerRate (const juce::String& condition)
    {
        juce::String lineClass = "CASE";
        juce::StringArray sums;
        int index = 0;
        for (const auto& c : lineClasses)
        {
            const juce::String i (index++);
            lineClass << " WHEN p.tip IN (" << c.kinds << ") THEN " << i;
            sums.add ("SUM(IF(y.c=" + i + ",y.n,0)) AS n_" + c.name);
            sums.add ("SUM(IF(y.c=" + i + ",y.v,0)) AS v_" + c.name);
        }
        lineClass << " END";

        // Only method 0 takes the lines' own VATs, the costliest figure here.
        const auto perClass = "SELECT STRAIGHT_JOIN p.racun, p.ddv, " + lineClass + " AS c, SUM("
                              + Decimal::sqlCents (net()) + ") AS n, SUM(CASE WHEN rp.metoda IN (1,2) THEN 0 ELSE "
                              + Decimal::sqlCents (net() + "*" + Decimal::sqlPercent ("dv.stopnja"))
                              + " END) AS v, MAX(dv.stopnja) AS stopnja "
                              + DocumentAmounts::getLinesOf (documents, " WHERE " + condition, "rp", "p", "dv")
                              + " GROUP BY p.racun, p.ddv, c";
        // The rate as a fraction, once per document and rate: the fields
        // take it two dozen times a row, and each reading of the stored rate
        // as a decimal is a conversion.
        return "SELECT y.racun, y.ddv, " + Decimal::sqlPercent ("MAX(y.stopnja)") + " AS pct, "
               + sums.joinIntoString (",") + " FROM (" + perClass + ") AS y GROUP BY y.racun, y.ddv";
    }

    /** The sum of one kind of per-rate column over the classes named. */
    juce::String perRate (const char* prefix, const juce::String& classes)
    {
        juce::StringArray names;
        names.addTokens (classes, ",", {});
        for (auto& name : names)
            name = "x." + juce::String (prefix) + name;
        return "(" + names.joinIntoString ("+") + ")";
    }

    /** Deductible purchases: the purchases and, from such a partner, the self-taxed ones. */
    juce::String deductible (const char* prefix)
    {
        return "(" + perRate (prefix, purchases) + "+CASE WHEN " + deductiblePartner + " THEN "
               + perRate (prefix, selfTaxedPurchase) + " ELSE 0 END)";
    }

    juce::String rateOfVatKinds (const juce::String& vatKinds)
    {
        return "(CASE WHEN ddv.tip IN (" + vatKinds + ") THEN x.pct ELSE 0 END)";
    }

    juce::String roundedNetSum (const juce::String& nets)
    {
        return "SUM(" + nets + ")";
    }

    // Supplies at the exempt rate carry no right to deduct: the form has a
    // field of their own for them, so the supplies fields leave them out.
    const char* const exemptRate = "ddv.tip=7";

    juce::String roundedNetSum (const juce::String& nets, bool exempt)
    {
        return "SUM(CASE WHEN " + juce::String (exemptRate) + " THEN " + (exempt ? nets : "0") + " ELSE "
               + (exempt ? "0" : nets) + " END)";
    }

    /** The document's VAT of the kinds by its own method: 1 the rounded nets'
        VAT rounded once, 2 per VAT rate the rate's rounded net total taxed and
        rounded and summed, any other each line's VAT rounded. One row of x is
        one rate of the document. Each row gives its rate's figure by the
        method, so a field is one sum: rounding it to cents changes nothing
        for methods 0 and 2, whose figures are cents already. */
    juce::String vatByMethod (const juce::String& nets, const juce::String& lineVats, const juce::String& vatKinds)
    {
        const auto rateVat = nets + "*" + rateOfVatKinds (vatKinds);
        return Decimal::sqlCents ("SUM(CASE WHEN r.metoda=1 THEN " + rateVat + " WHEN r.metoda=2 THEN "
                                  + Decimal::sqlCents (rateVat) + " WHEN ddv.tip IN (" + vatKinds + ") THEN " + lineVats
                                  + " ELSE 0 END)");
    }

    juce::String vatByMethod (const char* classes, const juce::String& vatKinds)
    {
        return vatByMethod (perRate ("n_", classes), perRate ("v_", classes), vatKinds);
    }

    juce::String field (const juce::String& partners, const char* types, const juce::String& shape, const char* column)
    {
        const auto condition =
            (partners.isNotEmpty() ? "(" + partners + ") AND " : juce::String()) + "r.tip IN " + types;
        return "CASE WHEN " + condition + " THEN " + shape + " ELSE NULL END AS " + column;
    }
} // namespace

juce::String DDVPregled::sqlFor (const juce::String& condition)
{
    static const juce::String columns = []
    {
        auto nets = [] (const char* classes) { return roundedNetSum (perRate ("n_", classes)); };
        auto supplies = [] (bool exempt) { return roundedNetSum (perRate ("n_", issued), exempt); };
        const auto deductibleVat = [] (const char* vatKinds)
        { return vatByMethod (deductible ("n_"), deductible ("v_"), vatKinds); };

        juce::StringArray columns{
            "CASE WHEN r.tip IN (0,2) THEN r.datumopravila ELSE r.datumprejeto END AS datumddv",
            "g.dt AS datumknjizenja",
            "r.oznaka AS dokument",
            "s.ime AS kupec",
            "s.davcna AS davcna",
            field (homeOrUnregistered, issuedTypes, supplies (false), "p11"),
            field (selfTaxed, issuedTypes, nets ("own"), "p11a"),
            field (euRegistered, issuedTypes, supplies (false), "p12"),
            "0.0 AS p13",
            "0.0 AS p14",
            field ({}, issuedTypes, supplies (true), "p15"),
            field (homeOrUnregistered, issuedTypes, vatByMethod (issued, "1"), "p21"),
            field (homeOrUnregistered, issuedTypes, vatByMethod (issued, "2"), "p22"),
            field (euRegistered, receivedTypes, vatByMethod (purchasesWithoutServices, "1"), "p23"),
            field (euRegistered, receivedTypes, vatByMethod (services, "1"), "p23a"),
            field (euRegistered, receivedTypes, vatByMethod (purchasesWithoutServices, "2"), "p24"),
            field (euRegistered, receivedTypes, vatByMethod (services, "2"), "p24a"),
            field (selfTaxed, receivedTypes, vatByMethod (selfTaxedPurchase, "1"), "p25"),
            field (selfTaxed, receivedTypes, vatByMethod (selfTaxedPurchase, "2"), "p25a"),
            field (outsideEu, receivedTypes, vatByMethod (purchases, "1,2"), "p26"),
            field (homeRegistered, receivedTypes, nets (purchases), "p31"),
            field (selfTaxed, receivedTypes, nets (selfTaxedPurchase), "p31a"),
            field (otherEuRegistered, receivedTypes, nets ("goods,nonEu"), "p32"),
            field (otherEuRegistered, receivedTypes, nets (services), "p32a"),
            field ({}, receivedTypes, nets ("exempt"), "p33"),
            field ({}, receivedTypes, nets ("other"), "p34"),
            field ({}, receivedTypes, nets ("nonEu"), "p35"),
            field ({}, receivedTypes, deductibleVat ("1"), "p41"),
            field ({}, receivedTypes, deductibleVat ("2"), "p42"),
            field ({}, receivedTypes, vatByMethod (purchases, "3"), "p43"),
        };
        return "SELECT " + columns.joinIntoString (",");
    }();
    return columns + " FROM " + documents + " JOIN (" + linesPerRate (condition)
           + ") AS x ON x.racun=r.id LEFT JOIN ddv ON x.ddv=ddv.id WHERE " + condition;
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
    : PeriodReport ({"DDVPregled", 12, 3, 0, 1, false, {}}, sqlFor ("0") + " GROUP BY r.id", columnSpec())
{
}

juce::String DDVPregled::getCondition()
{
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add ("r.tip IN (" + juce::String ("0,2,10,12") + ")");
    return PorociloPogoj::getPogoj();
}

juce::String DDVPregled::getPogoj()
{
    return getCondition() + getOrder();
}

juce::String DDVPregled::getOrder()
{
    return " GROUP BY r.id ORDER BY datumddv ASC" + getLimit();
}

void DDVPregled::reloadData()
{
    title = TRANS ("obrazec_ddv_1");
    if (startDate.isNotEmpty() && endDate.isNotEmpty())
        title << DavcniIzvoz::getPeriodText (startDate, endDate);

    sqlQuery (sqlFor (getCondition()) + getOrder());

    showRows();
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
