/*
 * Divides the litres of a bottling line among the wines in it and keeps their percentages.
 * updateDodano splits a requested amount, writes each wine's part and share, and lets
 * updateVolumen derive the volumes and their total; updateRazmerje computes shares from the
 * volumes alone. All three work on the attributes of the same rows and pass over deleted ones.
 */
#include "WineShares.h"

#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"

#include <charconv>

namespace
{
    bool isLive (const juce::XmlElement* row)
    {
        return row != nullptr && !SQLtoXml::isDeleted (row);
    }

    bool isAdded (const juce::XmlElement& row)
    {
        return row.getBoolAttribute ("inserted", false);
    }

    // Prefers the recorded original, because updateVolumen overwrites volumen and shares based on
    // that would drift with each call.
    double base (const juce::XmlElement& row)
    {
        return WineShares::readNumber (row, row.hasAttribute ("volumen_orig") ? "volumen_orig" : "volumen");
    }
} // namespace

// Accepts a decimal comma as well as a point, so "12,5" gives 12.5; a missing attribute gives 0.
double WineShares::readNumber (const juce::XmlElement& row, const char* name)
{
    return row.getStringAttribute (name).replaceCharacter (',', '.').getDoubleValue();
}

void WineShares::writeNumber (juce::XmlElement& row, const char* name, double value)
{
    // The shortest text that reads back as the same double, always with a point.
    char text[32];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    row.setAttribute (name, juce::String (text, (size_t) (end - text)));
}

double WineShares::readShare (const juce::XmlElement& row)
{
    return readNumber (row, "razmerje");
}

double WineShares::round2 (double value)
{
    return parseNumber (formatNumber (value, 2), 2);
}

void WineShares::updateRazmerje (MySQLtoXml& rows)
{
    constexpr const char* tag = "PregledBazeOEA::updateRazmerje";
    MostrelLog::write (tag, "vstop");
    double sum = 0.0;
    int live = 0;
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        sum += base (*row);
        ++live;
    }

    // Needs the complete sum, hence the second pass. Bases of 30 and 10 give 75 and 25; three
    // wines that all hold 0 get 33.33 each.
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        // Wines that all hold nothing share the vessel evenly: their shares
        // still spread the line, and no share becomes infinite or NaN.
        const double share = sum != 0.0 ? base (*row) * 100.0 / sum : 100.0 / live;
        row->setAttribute ("razmerje", formatNumber (share, 2));
    }
    MostrelLog::write (tag, "izhod");
}

double WineShares::updateVolumen (MySQLtoXml& rows)
{
    constexpr const char* tag = "PregledBazeOEA::updateVolumen";
    Quantity total;
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        // Recorded once, before volumen is overwritten below, so repeated calls start from the
        // same original.
        if (!row->hasAttribute ("volumen_orig"))
            writeNumber (*row, "volumen_orig", readNumber (*row, "volumen"));
        auto v = Quantity::fromLitres (readNumber (*row, "dodano"));
        MostrelLog::write (tag, "dodano:" + v.toSql());
        // An added wine brings its original litres along with its part: 10 original and 10 added
        // make 20. For the other wines the volume is the added part alone.
        if (isAdded (*row))
        {
            v += Quantity::fromLitres (readNumber (*row, "volumen_orig"));
            MostrelLog::write (tag, "dodano + volumen_orig:" + v.toSql());
        }
        writeNumber (*row, "volumen", v.toLitres());
        total += v;
    }
    MostrelLog::write (tag, "vracam vrednost:" + total.toSql());
    return total.toLitres();
}

// Takes the original litres of added wines off the request and splits the rest by each live wine's
// base. For a request of 50 with an added wine of 10 and an existing one of 30, the rest is 40,
// the parts are 10 and 30, and the volumes 20 and 30 make 50 again.
double WineShares::updateDodano (MySQLtoXml& rows, double requested)
{
    constexpr const char* tag = "PregledBazeOEA::updateDodano";
    MostrelLog::write (tag, "vstop zahtevamo:" + juce::String (requested));

    const auto line = Quantity::fromLitres (requested);
    auto b = line;
    std::vector<juce::XmlElement*> live;
    std::vector<Quantity> bases;
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        live.push_back (row);
        bases.push_back (Quantity::fromLitres (base (*row)));
        if (!isAdded (*row))
            continue;
        if (!row->hasAttribute ("volumen_orig"))
            MostrelLog::write (tag, "ERROR: ni volumen_orig");
        b -= Quantity::fromLitres (readNumber (*row, "volumen_orig"));
    }
    MostrelLog::write (tag, "odbili smo dodana nova vina sedaj ostane:" + b.toSql());

    if (b.isNegative())
    {
        // Equals the original litres of the added wines, the least the line can hold: a request of
        // 5 with 10 added leaves -5, and 5 - (-5) returns 10. No row is changed in this case.
        const auto result = line - b;
        MostrelLog::write (tag, "ERROR izhod. dodano je negativno:" + b.toSql() + " return:" + result.toSql());
        return result.toLitres();
    }

    // The rest is split in exact hundredths by each wine's litres, so that the
    // parts add up to it and none is negative, however small a wine is beside
    // the others; the shares shown are those of the parts.
    const auto parts = Razdelitev::sorazmerno (bases, b);
    // live and bases were filled together, so parts[i] belongs to live[i].
    for (size_t i = 0; i < live.size(); ++i)
    {
        writeNumber (*live[i], "dodano", parts[i].toLitres());
        // With a rest of 0 the division has no meaning, so the shares keep their earlier values.
        if (b.isPositive())
            live[i]->setAttribute (
                "razmerje", formatNumber ((double) parts[i].inHundredths() * 100.0 / (double) b.inHundredths(), 2));
        MostrelLog::write (tag, "vino " + juce::String ((int) i) + " dodano:" + parts[i].toSql());
    }

    // Comes after the loop because it reads the dodano values written there.
    const double result = updateVolumen (rows);
    MostrelLog::write (tag, "izhod. return:" + juce::String (result));
    return result;
}
