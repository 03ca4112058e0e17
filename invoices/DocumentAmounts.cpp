#include "DocumentAmounts.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"

namespace
{
    /** N of a line row and its document row, exact on the server. */
    juce::String lineNet (const juce::String& line, const juce::String& document)
    {
        return Decimal::sqlValue (line + ".kolicina") + "*" + Decimal::sqlValue (line + ".cena") + "*"
               + Decimal::sqlRemainderOfPercent (document + ".popust") + "*"
               + Decimal::sqlRemainderOfPercent (line + ".popust");
    }

    juce::String byMethod (const juce::String& method0, const juce::String& method1, const juce::String& method2,
                           DocumentAmounts::UnknownMethod unknown)
    {
        if (unknown == DocumentAmounts::UnknownMethod::asMethod0)
            return "CASE r.metoda WHEN 1 THEN " + method1 + " WHEN 2 THEN " + method2 + " ELSE " + method0 + " END";
        return "CASE r.metoda WHEN 0 THEN " + method0 + " WHEN 1 THEN " + method1 + " WHEN 2 THEN " + method2
               + " ELSE NULL END";
    }

    const char* const net = "metodapostavke.znesek";
    const char* const vat0 = "metodapostavke.ddvdrugo";
    const char* const vat1 = "metodapostavke.ddvpostavke";
    const char* const vat2 = "metodaosnove.ddv";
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

int DocumentAmounts::getMetodaObracuna()
{
    const int metoda = SettingsStore::current().getIntValue ("metoda_obracuna", 1);
    if (isKnownMetoda (metoda))
        return metoda;

    MostrelLog::write ("DocumentAmounts::getMetodaObracuna",
                       "WARNING: neznana metoda_obracuna:" + juce::String (metoda) + " - uporabim 1");
    return 1;
}

//==============================================================================
const juce::String& DocumentAmounts::metodaosnove()
{
    static const juce::String text =
        "(SELECT mo.rid AS rid,SUM(mo.locenddv) AS ddv FROM (SELECT po1.racun AS rid,"
        + Decimal::sqlCents ("SUM(" + Decimal::sqlCents (lineNet ("po1", "ra1")) + ")*"
                             + Decimal::sqlPercent ("ddv1.stopnja"))
        + " AS locenddv FROM postavka AS po1 LEFT JOIN racun AS ra1 ON ra1.id=po1.racun LEFT JOIN ddv AS ddv1 ON "
          "ddv1.id=po1.ddv GROUP BY po1.ddv,po1.racun) AS mo GROUP BY mo.rid) AS metodaosnove ON metodaosnove.rid=r.id";
    return text;
}

const juce::String& DocumentAmounts::metodapostavke()
{
    static const juce::String text = []
    {
        const auto n = lineNet ("po2", "ra2");
        const auto rate = Decimal::sqlPercent ("ddv2.stopnja");
        return "(SELECT po2.racun AS rid," + Decimal::sqlCents ("SUM(" + Decimal::sqlCents (n) + "*" + rate + ")")
               + " AS ddvpostavke,SUM(" + Decimal::sqlCents (n) + ") AS znesek,SUM("
               + Decimal::sqlCents (n + "*" + rate)
               + ") AS ddvdrugo FROM postavka AS po2 LEFT JOIN racun AS ra2 ON ra2.id=po2.racun LEFT JOIN ddv AS "
                 "ddv2 ON ddv2.id=po2.ddv GROUP BY po2.racun) AS metodapostavke ON metodapostavke.rid=r.id";
    }();
    return text;
}

const juce::String& DocumentAmounts::joins()
{
    static const juce::String text = "LEFT JOIN " + metodaosnove() + " LEFT JOIN " + metodapostavke();
    return text;
}

juce::String DocumentAmounts::getVatExpression (UnknownMethod unknown)
{
    return byMethod (vat0, vat1, vat2, unknown);
}

juce::String DocumentAmounts::getNetExpression (UnknownMethod unknown)
{
    if (unknown == UnknownMethod::asMethod0)
        return net;
    return "CASE WHEN r.metoda IN (0,1,2) THEN " + juce::String (net) + " ELSE NULL END";
}

juce::String DocumentAmounts::getTotalExpression (UnknownMethod unknown)
{
    const juce::String n (net);
    return byMethod (juce::String (vat0) + "+" + n, juce::String (vat1) + "+" + n, juce::String (vat2) + "+" + n,
                     unknown);
}
