#include "DocumentAmounts.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"

#include <algorithm>

namespace
{
    /** N of a line row and its document row, exact on the server. */
    juce::String lineNet (const juce::String& line, const juce::String& document)
    {
        return Decimal::sqlValue (line + ".kolicina") + "*" + Decimal::sqlValue (line + ".cena") + "*"
               + Decimal::sqlRemainderOfPercent (document + ".popust") + "*"
               + Decimal::sqlRemainderOfPercent (line + ".popust");
    }

    /** Methods 0 and 1 read the document's lines in one subquery; method 2
        sums per rate in subqueries of its own beside it. The server prepares a
        subquery nested in another anew on each run of the outer one, taken
        or not, so the per-rate sums stay out of the subquery that every
        document runs. */
    juce::String byMethod (const juce::String& methods01, const juce::String& method2,
                           DocumentAmounts::UnknownMethod unknown)
    {
        if (unknown == DocumentAmounts::UnknownMethod::asMethod0)
            return "CASE WHEN r.metoda=2 THEN " + method2 + " ELSE " + methods01 + " END";
        return "CASE WHEN r.metoda=2 THEN " + method2 + " WHEN r.metoda IN (0,1) THEN " + methods01 + " ELSE NULL END";
    }

    // A statement run under table locks may name each alias once, so every
    // expression reads the lines under aliases of its own.

    /** A scalar over the document's lines `line` with their rates `rate`. */
    juce::String overLines (const juce::String& value, const char* line, const char* rate)
    {
        const juce::String l (line), v (rate);
        return "(SELECT " + value + " FROM postavka AS " + l + " LEFT JOIN ddv AS " + v + " ON " + v + ".id=" + l
               + ".ddv WHERE " + l + ".racun=r.id)";
    }

    juce::String netSum (const char* line)
    {
        return "SUM(" + Decimal::sqlCents (lineNet (line, "r")) + ")";
    }

    /** The VAT of methods 0 and 1 in one sum: each line's VAT rounded
        (method 0, and any unknown method), or each line's exact VAT of its
        rounded net (method 1). The one rounding of the sum leaves method 0's
        cents as they are and is method 1's rounding. */
    juce::String vat01Sum (const char* line, const char* rate)
    {
        const auto percent = Decimal::sqlPercent (juce::String (rate) + ".stopnja");
        return Decimal::sqlCents ("SUM(CASE r.metoda WHEN 1 THEN " + Decimal::sqlCents (lineNet (line, "r")) + "*"
                                  + percent + " ELSE " + Decimal::sqlCents (lineNet (line, "r") + "*" + percent)
                                  + " END)");
    }

    juce::String vat2 (const char* line, const char* rate, const char* rateLine)
    {
        return DocumentAmounts::getPerRateVat (Decimal::sqlCents (lineNet (line, "r")), {}, line, rate, rateLine);
    }
} // namespace

//==============================================================================
Decimal DocumentAmounts::getVrednost (const Line& line)
{
    return Decimal::Product (line.kolicina).times (line.cena).timesRemainderOfPercent (line.popust).roundedToCents();
}

Decimal::Product DocumentAmounts::getNet (const Line& line, Decimal popust)
{
    return Decimal::Product (line.kolicina)
        .times (line.cena)
        .timesRemainderOfPercent (popust)
        .timesRemainderOfPercent (line.popust);
}

DocumentAmounts::Totals DocumentAmounts::calculate (int metoda, const std::vector<Line>& lines, Decimal popust)
{
    Totals totals;
    if (!isKnownMetoda (metoda))
        return totals;

    // Method 1 sums exact VATs and rounds once; method 2 sums the rounded nets
    // per VAT id, each group at the rate of the first line visited.
    Decimal::Product vat, vatAfterDiscount;
    struct Group
    {
        int ddvid;
        Decimal stopnja, amounts, nets;
    };
    std::vector<Group> groups;

    for (const auto& line : lines)
    {
        const auto before = getNet (line, {});
        const auto after = getNet (line, popust);
        const auto amount = before.roundedToCents();
        const auto netAfter = after.roundedToCents();
        totals.vsota += amount;
        totals.vsotaPopust += netAfter;

        switch (metoda)
        {
            case 0:
                totals.vsotaDDV += Decimal::Product (before).timesPercent (line.stopnja).roundedToCents();
                totals.vsotaPopustDDV += Decimal::Product (after).timesPercent (line.stopnja).roundedToCents();
                break;
            case 1:
                vat += Decimal::Product (amount).timesPercent (line.stopnja);
                vatAfterDiscount += Decimal::Product (netAfter).timesPercent (line.stopnja);
                break;
            default:
            {
                auto group = std::find_if (groups.begin(), groups.end(),
                                           [&line] (const Group& g) { return g.ddvid == line.ddvid; });
                if (group == groups.end())
                {
                    groups.push_back ({line.ddvid, line.stopnja, amount, netAfter});
                    break;
                }
                if (group->stopnja != line.stopnja)
                    MostrelLog::write ("DocumentAmounts::calculate",
                                       "ERROR: ddv is different of ddvid:" + juce::String (line.ddvid) + " stopnja old:"
                                           + group->stopnja.toSqlText() + " in stopnja new:" + line.stopnja.toSqlText()
                                           + " in racun id:" + line.racun + " postavka id:" + line.id);
                group->amounts += amount;
                group->nets += netAfter;
                break;
            }
        }
    }

    if (metoda == 1)
    {
        totals.vsotaDDV = vat.roundedToCents();
        totals.vsotaPopustDDV = vatAfterDiscount.roundedToCents();
    }
    for (const auto& group : groups)
    {
        totals.vsotaDDV += Decimal::Product (group.amounts).timesPercent (group.stopnja).roundedToCents();
        totals.vsotaPopustDDV += Decimal::Product (group.nets).timesPercent (group.stopnja).roundedToCents();
    }
    return totals;
}

std::vector<DocumentAmounts::RateTotal> DocumentAmounts::calculatePerRate (int metoda, const std::vector<Line>& lines,
                                                                           Decimal popust)
{
    std::vector<RateTotal> rates;
    if (!isKnownMetoda (metoda))
        return rates;

    std::vector<Decimal::Product> exact;
    for (const auto& line : lines)
    {
        auto rate =
            std::find_if (rates.begin(), rates.end(), [&line] (const RateTotal& r) { return r.ddvid == line.ddvid; });
        if (rate == rates.end())
        {
            rates.push_back ({line.ddvid, line.stopnja, {}, {}});
            exact.emplace_back();
            rate = rates.end() - 1;
        }
        const auto index = (size_t) (rate - rates.begin());
        const auto after = getNet (line, popust);
        const auto net = after.roundedToCents();
        rate->osnova += net;
        if (metoda == 0)
            rate->ddv += Decimal::Product (after).timesPercent (line.stopnja).roundedToCents();
        else if (metoda == 1)
            exact[index] += Decimal::Product (net).timesPercent (line.stopnja);
    }

    if (metoda == 2)
        for (auto& rate : rates)
            rate.ddv = Decimal::Product (rate.osnova).timesPercent (rate.stopnja).roundedToCents();

    if (metoda == 1)
    {
        Decimal::Product whole;
        std::vector<Decimal> lost; // what each id's rounding took off its exact VAT
        Decimal spread;
        for (size_t i = 0; i < rates.size(); ++i)
        {
            whole += exact[i];
            rates[i].ddv = exact[i].roundedToCents();
            spread += rates[i].ddv;
            lost.push_back ((exact[i] + Decimal::Product (-rates[i].ddv)).rounded (6));
        }
        const auto cent = Decimal::fromText ("0.01");
        auto left = whole.roundedToCents() - spread;
        std::vector<size_t> order (rates.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Cents short go to the ids that lost the most, cents over come off
        // those that gained the most; on a tie the lower id, as the VAT
        // breakdown on the server does.
        const bool adding = left > Decimal();
        std::sort (order.begin(), order.end(),
                   [&] (size_t a, size_t b)
                   {
                       if (lost[a] != lost[b])
                           return adding ? lost[a] > lost[b] : lost[a] < lost[b];
                       return rates[a].ddvid < rates[b].ddvid;
                   });
        for (size_t k = 0; !left.isZero() && k < order.size(); ++k)
        {
            rates[order[k]].ddv += adding ? cent : -cent;
            left -= adding ? cent : -cent;
        }
    }
    return rates;
}

int DocumentAmounts::getMetodaObracuna()
{
    const int metoda = SettingsStore::current().getIntValue (InvoiceSettingKeys::metodaObracuna, 1);
    if (isKnownMetoda (metoda))
        return metoda;

    MostrelLog::write ("DocumentAmounts::getMetodaObracuna",
                       "WARNING: neznana metoda_obracuna:" + juce::String (metoda) + " - uporabim 1");
    return 1;
}

//==============================================================================
juce::String DocumentAmounts::getPerRateVat (const juce::String& lineAmount, const juce::String& rateCondition,
                                             const juce::String& line, const juce::String& rate,
                                             const juce::String& rateLine)
{
    // Correlated on the document: the server reads only its lines, by the
    // index on their document, once per rate they use.
    const auto rateSum = "(SELECT SUM(" + lineAmount + ") FROM postavka AS " + line + " WHERE " + line
                         + ".racun=r.id AND " + line + ".ddv=" + rate + ".id)";
    return "(SELECT SUM(" + Decimal::sqlCents (rateSum + "*" + Decimal::sqlPercent (rate + ".stopnja"))
           + ") FROM ddv AS " + rate + " WHERE "
           + (rateCondition.isNotEmpty() ? "(" + rateCondition + ") AND " : juce::String()) + rate + ".id IN (SELECT "
           + rateLine + ".ddv FROM postavka AS " + rateLine + " WHERE " + rateLine + ".racun=r.id))";
}

const juce::StringArray& DocumentAmounts::getTables()
{
    static const juce::StringArray tables{"postavka AS po1", "ddv AS ddv1",     "postavka AS po2", "postavka AS po3",
                                          "postavka AS po6", "ddv AS ddv3",     "postavka AS po4", "ddv AS ddv4",
                                          "postavka AS po5", "postavka AS po7", "ddv AS ddv5",     "postavka AS po8"};
    return tables;
}

juce::String DocumentAmounts::getVatExpression (UnknownMethod unknown)
{
    return byMethod (overLines (vat01Sum ("po1", "ddv1"), "po1", "ddv1"), vat2 ("po3", "ddv3", "po6"), unknown);
}

juce::String DocumentAmounts::getNetExpression (UnknownMethod unknown)
{
    const auto net = "(SELECT " + netSum ("po2") + " FROM postavka AS po2 WHERE po2.racun=r.id)";
    if (unknown == UnknownMethod::asMethod0)
        return net;
    return "CASE WHEN r.metoda IN (0,1,2) THEN " + net + " ELSE NULL END";
}

juce::String DocumentAmounts::getTotalExpression (UnknownMethod unknown)
{
    const auto methods01 = overLines (vat01Sum ("po4", "ddv4") + "+" + netSum ("po4"), "po4", "ddv4");
    const auto method2 =
        vat2 ("po5", "ddv5", "po7") + "+(SELECT " + netSum ("po8") + " FROM postavka AS po8 WHERE po8.racun=r.id)";
    return byMethod (methods01, method2, unknown);
}

//==============================================================================
juce::String DocumentAmounts::getLinesOf (const juce::String& from, const juce::String& whereTail, const char* document,
                                          const char* line, const char* rate)
{
    // The caller's selection goes first (STRAIGHT_JOIN in the caller's SELECT
    // keeps it there): left to itself the server may read every line and test
    // each one against the selection.
    const juce::String d (document), l (line), v (rate);
    return "FROM (SELECT r.id AS id FROM " + from + whereTail + ") AS chosen JOIN racun AS " + d + " ON " + d
           + ".id=chosen.id JOIN postavka AS " + l + " ON " + l + ".racun=" + d + ".id LEFT JOIN ddv AS " + v + " ON "
           + v + ".id=" + l + ".ddv";
}

juce::String DocumentAmounts::getAmountsTable (const juce::String& from, const juce::String& whereTail)
{
    const auto exact = lineNet ("pa", "ra");

    // Per rate the rounded nets and, for method 0 only, each line's VAT
    // rounded. The rate is one for the group, so the VAT of the summed nets
    // is taken once per rate: method 1 sums it exact and rounds once, method
    // 2 rounds it.
    const auto perRate = "SELECT STRAIGHT_JOIN ra.id AS racun, ra.metoda AS metoda, SUM(" + Decimal::sqlCents (exact)
                         + ") AS n, SUM(CASE WHEN ra.metoda IN (1,2) THEN NULL ELSE "
                         + Decimal::sqlCents (exact + "*" + Decimal::sqlPercent ("da.stopnja"))
                         + " END) AS v0, MAX(da.stopnja) AS stopnja " + getLinesOf (from, whereTail, "ra", "pa", "da")
                         + " GROUP BY ra.id, pa.ddv";
    const auto rateVat = "y.n*" + Decimal::sqlPercent ("y.stopnja");
    const juce::String vat = "CASE MAX(y.metoda) WHEN 1 THEN " + Decimal::sqlCents ("SUM(" + rateVat + ")")
                             + " WHEN 2 THEN SUM(" + Decimal::sqlCents (rateVat) + ") ELSE SUM(y.v0) END";
    return "(SELECT y.racun, " + vat + " AS ddv, SUM(y.n) AS znesek, " + vat + "+SUM(y.n) AS skupaj FROM (" + perRate
           + ") AS y GROUP BY y.racun)";
}
