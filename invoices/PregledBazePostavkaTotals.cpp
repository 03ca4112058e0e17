/*
 * Turns the rows of the line grid into amounts and publishes the document's totals.
 * recalculateVsota takes the method from the head and ends in recalculateBy, which converts the
 * rows, writes each line's value back into its row and stores the result in totals and in the four
 * texts. The reverse-charge sum and the list of rates read the same rows without changing them.
 * Deleted rows are left out throughout.
 */
#include "PregledBazePostavka.h"

#include "data/system/MostrelLog.h"
#include "partners/DDV.h"

#include <algorithm>

namespace
{
    /** Made once: an attribute named by a text would look its name up in the
        string pool on every line. */
    const juce::Identifier lineValueAttribute ("Vrednost");

    /** A line's rate: the number in "DDV", or, where the VAT chooser left its
        label there, the rate of the line's VAT id. */
    Decimal rateOf (const juce::XmlElement& row)
    {
        const auto text = row.getStringAttribute ("DDV");
        bool isNumber = false;
        const auto rate = Decimal::fromText (text, &isNumber);
        // Blank text returns here too, with what fromText made of it, and never reaches the lookup
        // by id. A text such as "22" is its own rate; a label on a row with ddvid 3 asks for the
        // rate of id 3.
        if (isNumber || text.trim().isEmpty())
            return rate;

        auto* rates = DDV::getInstance();
        return rates != nullptr ? Decimal::fromDouble (rates->findStopnja (row.getIntAttribute ("ddvid"))) : Decimal();
    }

    DocumentAmounts::Line lineOf (const juce::XmlElement& row)
    {
        DocumentAmounts::Line line;
        line.kolicina = Decimal::fromText (row.getStringAttribute ("Kolicina"));
        line.cena = Decimal::fromText (row.getStringAttribute ("Cena"));
        line.popust = Decimal::fromText (row.getStringAttribute ("R"));
        line.stopnja = rateOf (row);
        line.ddvid = row.getIntAttribute ("ddvid");
        line.racun = row.getStringAttribute ("racun");
        line.id = row.getStringAttribute ("id");
        return line;
    }
} // namespace

// Each net, after the document's discount, is rounded to cents before it is added: two lines of
// 1.004 give 2.00, whereas rounding their sum would give 2.01. A self-taxed line with a rate other
// than zero is not counted.
Decimal PregledBazePostavka::getReverseChargeNet() const
{
    constexpr int selfTaxedSupply = 7;
    const auto popust = getRacun().popust;
    Decimal total;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row) || row->getIntAttribute ("atip") != selfTaxedSupply)
            continue;
        const auto line = lineOf (*row);
        if (line.stopnja.isZero())
            total += DocumentAmounts::getNet (line, popust).roundedToCents();
    }
    return total;
}

std::vector<Decimal> PregledBazePostavka::getVatRates() const
{
    std::vector<Decimal> rates;
    // Rates keep the order of their first appearance: rows of 22, 9.5 and 22 give 22, 9.5.
    for (auto* row : getRows())
        if (!SQLtoXml::isDeleted (row))
            if (const auto rate = rateOf (*row); std::find (rates.begin(), rates.end(), rate) == rates.end())
                rates.push_back (rate);
    return rates;
}

void PregledBazePostavka::recalculateVsota()
{
    const int m = getRacun().metoda;
    MostrelLog::write ("PregledBazePostavka::recalculateVsota", "metoda:" + juce::String (m));
    switch (m)
    {
        case 0:
            recalculateVsotaPoStarem();
            break;
        case 1:
            recalculateVsotaPoPostavkah();
            break;
        case 2:
            recalculateVsotaPoOsnovah();
            break;
        // An unknown method leaves the totals and the row values as they were.
        default:
            MostrelLog::write ("PregledBazePostavka::recalculateVsota",
                               "ERROR: nepoznana metoda obracuna:" + juce::String (m));
            break;
    }
}

void PregledBazePostavka::recalculateVsotaPoStarem()
{
    recalculateBy (0);
    MostrelLog::writeFormatted ("PregledBazePostavka::recalculateVsotaPoStarem",
                                "skupaj:%s ddv:%s s popustom znesek:%s ddv:%s", totals.vsota.toString (6).toRawUTF8(),
                                totals.vsotaDDV.toString (6).toRawUTF8(), totals.vsotaPopust.toString (6).toRawUTF8(),
                                totals.vsotaPopustDDV.toString (6).toRawUTF8());
}

void PregledBazePostavka::recalculateVsotaPoPostavkah()
{
    recalculateBy (1);
}

void PregledBazePostavka::recalculateVsotaPoOsnovah()
{
    recalculateBy (2);
}

void PregledBazePostavka::recalculateBy (int m)
{
    const auto& rows = getRows();
    std::vector<DocumentAmounts::Line> lines;
    lines.reserve (rows.size());

    // Last row first: method 2 takes a VAT id's rate from the line nearest the end.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        auto& row = **it;
        if (SQLtoXml::isDeleted (&row))
            continue;

        lines.push_back (lineOf (row));
        // The value is worked out from the line alone, without the document's discount. The row is
        // not marked as modified, so a recalculation by itself does not make the line count as
        // changed.
        row.setAttribute (lineValueAttribute, DocumentAmounts::getVrednost (lines.back()).toString2());
    }

    totals = DocumentAmounts::calculate (m, lines, getRacun().popust);
    vsota = totals.vsota.toString2();
    vsotaDDV = totals.vsotaDDV.toString2();
    vsotaPopust = totals.vsotaPopust.toString2();
    vsotaPopustDDV = totals.vsotaPopustDDV.toString2();
    // Setting a row's attribute does not tell the table, so the new values need a repaint to show.
    table.repaint();
}
