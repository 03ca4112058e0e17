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

    /** A scalar of sums over the document's lines "po2" (their rates "ddv2"). */
    juce::String overLines (const juce::String& sums)
    {
        return "(SELECT " + sums
               + " FROM postavka AS po2 LEFT JOIN ddv AS ddv2 ON ddv2.id=po2.ddv WHERE po2.racun=r.id)";
    }

    const juce::String& roundedNet()
    {
        static const juce::String text = Decimal::sqlCents (lineNet ("po2", "r"));
        return text;
    }

    juce::String netSum()
    {
        return "SUM(" + roundedNet() + ")";
    }

    juce::String vat0Sum()
    {
        return "SUM(" + Decimal::sqlCents (lineNet ("po2", "r") + "*" + Decimal::sqlPercent ("ddv2.stopnja")) + ")";
    }

    juce::String vat1Sum()
    {
        return Decimal::sqlCents ("SUM(" + roundedNet() + "*" + Decimal::sqlPercent ("ddv2.stopnja") + ")");
    }

    juce::String vat2()
    {
        return DocumentAmounts::getPerRateVat (Decimal::sqlCents (lineNet ("po1", "r")), {}, "po1", "ddv1");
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
juce::String DocumentAmounts::getPerRateVat (const juce::String& lineAmount, const juce::String& rateCondition,
                                             const juce::String& line, const juce::String& rate)
{
    // Correlated on the document: the server reads only its lines, by the
    // index on their document, once per rate the document uses.
    const auto ofDocument = line + ".racun=r.id";
    const auto rateSum = "(SELECT SUM(" + lineAmount + ") FROM postavka AS " + line + " WHERE " + ofDocument + " AND "
                         + line + ".ddv=" + rate + ".id)";
    return "(SELECT SUM(" + Decimal::sqlCents (rateSum + "*" + Decimal::sqlPercent (rate + ".stopnja"))
           + ") FROM ddv AS " + rate + " WHERE "
           + (rateCondition.isNotEmpty() ? "(" + rateCondition + ") AND " : juce::String()) + rate + ".id IN (SELECT "
           + line + ".ddv FROM postavka AS " + line + " WHERE " + ofDocument + "))";
}

juce::String DocumentAmounts::getVatExpression (UnknownMethod unknown)
{
    return byMethod (overLines (vat0Sum()), overLines (vat1Sum()), vat2(), unknown);
}

juce::String DocumentAmounts::getNetExpression (UnknownMethod unknown)
{
    const auto net = overLines (netSum());
    if (unknown == UnknownMethod::asMethod0)
        return net;
    return "CASE WHEN r.metoda IN (0,1,2) THEN " + net + " ELSE NULL END";
}

juce::String DocumentAmounts::getTotalExpression (UnknownMethod unknown)
{
    // One pass over the lines gives both the VAT and the net of methods 0 and 1.
    return byMethod (overLines (vat0Sum() + "+" + netSum()), overLines (vat1Sum() + "+" + netSum()),
                     vat2() + "+" + overLines (netSum()), unknown);
}
