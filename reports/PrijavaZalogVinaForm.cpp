/*
 * Sorts the declaration's query rows into the cells of the printed form. The constructor does this
 * in one go: it sets up the four home groups, logs the rows, fills the groups from the "SI" rows
 * and adds the others to the EU and outside-EU totals. After that the object is plain data for the
 * print, and getGridRows says how many vintage lines the home grid needs. Colours are compared as
 * translated words, so the language must be the one the rows were queried in.
 */
#include "PrijavaZalogVinaForm.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"

namespace
{
    constexpr const char* declarationFormTag = "PrijavaZalogVina::printReport";

    /** The litres of a row into the white or red side; false for another colour. */
    bool addByColour (const juce::String& colour, double volume, double& white, double& red)
    {
        // The query writes the translated word into barva, and an empty text for a variety that is
        // neither white nor red; the empty text ends in the false branch.
        if (colour == juce::translate ("belovino"))
            white += volume;
        else if (colour == juce::translate ("rdecevino"))
            red += volume;
        else
            return false;
        return true;
    }

    juce::String unknownColour (int index, const juce::String& colour)
    {
        return "ERROR in row:" + juce::String (index) + " nepoznana barva:" + colour;
    }
} // namespace

const std::array<const char*, 4> PrijavaZalogVinaForm::euHeadingKeys{
    NEEDS_TRANS ("porocilo_prijavazalogvina_EU_poreklo"), NEEDS_TRANS ("porocilo_prijavazalogvina_EU_geografsko"),
    NEEDS_TRANS ("porocilo_prijavazalogvina_EU_sorto"), NEEDS_TRANS ("porocilo_prijavazalogvina_EU_brez")};

PrijavaZalogVinaForm::PrijavaZalogVinaForm (const std::vector<juce::XmlElement*>& rows)
{
    // The ids are matched against kakovostid, and the positions decide the printed order. The
    // three arrays of a group start empty and must stay equally long, because one index addresses
    // a vintage in all of them.
    home[0] = {2, NEEDS_TRANS ("porocilo_prijavazalogvina_kakovostno"), {}, {}, {}};
    home[1] = {4, NEEDS_TRANS ("porocilo_prijavazalogvina_dezelno"), {}, {}, {}};
    home[2] = {1, NEEDS_TRANS ("porocilo_prijavazalogvina_namizno"), {}, {}, {}};
    home[3] = {0, NEEDS_TRANS ("porocilo_prijavazalogvina_brezoznake"), {}, {}, {}};

    for (int i = (int) rows.size(); --i >= 0;)
    {
        auto& row = *rows[(size_t) i];
        MostrelLog::write (declarationFormTag, "row:" + juce::String (i) + " trg:" + row.getStringAttribute ("trg")
                                                   + " kid:" + row.getStringAttribute ("kakovostid")
                                                   + " leto:" + row.getStringAttribute ("leto")
                                                   + " barva:" + row.getStringAttribute ("barva")
                                                   + " vol:" + formatNumber2 (row.getDoubleAttribute ("volumen")));
    }

    for (auto& group : home)
    {
        for (int i = 0; i < (int) rows.size(); ++i)
        {
            auto& row = *rows[(size_t) i];
            // Bulk home wine takes trg from the country's abbreviation in the database, so that
            // must read "SI" for the wine to be counted here.
            if (row.getStringAttribute ("trg") != "SI" || row.getIntAttribute ("kakovostid") != group.qualityId)
                continue;
            const int vintage = row.getIntAttribute ("leto");
            const auto colour = row.getStringAttribute ("barva");
            const double volume = row.getDoubleAttribute ("volumen");
            // One of the two receives the litres and the other stays 0, so both arrays can grow by
            // one entry together.
            double white = 0.0, red = 0.0;
            if (!addByColour (colour, volume, white, red))
            {
                MostrelLog::write (declarationFormTag, unknownColour (i, colour));
                continue;
            }
            // A 2020 white row of 100 litres appends 2020 with 100 and 0; a 2020 red row of 40
            // then finds index 0 and makes it 100 and 40.
            const int at = group.vintages.indexOf (vintage);
            if (at < 0)
            {
                group.vintages.add (vintage);
                group.white.add (white);
                group.red.add (red);
                continue;
            }
            MostrelLog::write (declarationFormTag, "idx:" + juce::String (at) + " leto:" + juce::String (vintage)
                                                       + " barva:" + colour + " vol:" + formatNumber2 (volume));
            group.white.set (at, group.white[at] + white);
            group.red.set (at, group.red[at] + red);
        }
    }
    MostrelLog::write (declarationFormTag, "Stevilo vseh letnikov je:" + juce::String (getGridRows()));

    for (int i = 0; i < (int) rows.size(); ++i)
    {
        auto& row = *rows[(size_t) i];
        const auto market = row.getStringAttribute ("trg");
        const auto colour = row.getStringAttribute ("barva");
        const double volume = row.getDoubleAttribute ("volumen");
        // Home rows are already in their groups. Wine whose plot has no country arrives as "izven
        // EU", because the query's comparisons with a NULL country fail.
        if (market == "SI")
            continue;
        if (market == "EU")
        {
            if (!addByColour (colour, volume, eu[3].white, eu[3].red))
                MostrelLog::write (declarationFormTag, unknownColour (i, colour));
        }
        else if (market == "izven EU")
        {
            if (!addByColour (colour, volume, outsideEu.white, outsideEu.red))
                MostrelLog::write (declarationFormTag, unknownColour (i, colour));
        }
        else
        {
            MostrelLog::write (declarationFormTag, "ERROR in row:" + juce::String (i) + " nepoznani trg:" + market);
        }
    }
}

int PrijavaZalogVinaForm::getGridRows() const
{
    // The longest group decides: 3, 1, 0 and 2 vintages need 3 lines. Without home wine the result
    // is 0.
    int most = 0;
    for (auto& group : home)
        most = juce::jmax (most, group.vintages.size());
    return most;
}
