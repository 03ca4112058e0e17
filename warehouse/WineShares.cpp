#include "WineShares.h"

#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "data/NumberParse.h"
#include "data/SQLtoXml.h"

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

    double base (const juce::XmlElement& row)
    {
        return WineShares::readNumber (row, row.hasAttribute ("volumen_orig") ? "volumen_orig" : "volumen");
    }
} // namespace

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
    double total = 0.0;
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        if (!row->hasAttribute ("volumen_orig"))
            writeNumber (*row, "volumen_orig", readNumber (*row, "volumen"));
        double v = readNumber (*row, "dodano");
        MostrelLog::write (tag, "dodano:" + juce::String (v));
        if (isAdded (*row))
        {
            v += readNumber (*row, "volumen_orig");
            MostrelLog::write (tag, "dodano + volumen_orig:" + juce::String (v));
        }
        writeNumber (*row, "volumen", v);
        total += v;
    }
    MostrelLog::write (tag, "vracam vrednost:" + juce::String (total));
    return total;
}

double WineShares::updateDodano (MySQLtoXml& rows, double requested)
{
    constexpr const char* tag = "PregledBazeOEA::updateDodano";
    MostrelLog::write (tag, "vstop zahtevamo:" + juce::String (requested));

    double b = requested;
    juce::XmlElement* last = nullptr;
    for (auto* row : rows.getRows())
    {
        if (!isLive (row))
            continue;
        last = row;
        if (!isAdded (*row))
            continue;
        if (!row->hasAttribute ("volumen_orig"))
            MostrelLog::write (tag, "ERROR: ni volumen_orig");
        b -= readNumber (*row, "volumen_orig");
    }
    MostrelLog::write (tag, "odbili smo dodana nova vina sedaj ostane:" + juce::String (b));

    if (b < 0)
    {
        const double result = requested - b;
        MostrelLog::write (tag,
                           "ERROR izhod. dodano je negativno:" + juce::String (b) + " return:" + juce::String (result));
        return result;
    }

    double s = 0.0;
    int index = 0;
    for (auto* row : rows.getRows())
    {
        if (isLive (row))
        {
            const double r = readShare (*row);
            MostrelLog::write (tag, "razmerje je tukaj:" + juce::String (r));
            double d = round2 (r * 0.01 * b);
            if (row == last)
            {
                MostrelLog::write (tag, "Zaokrozil dodano vino za " + juce::String ((b - s) - d));
                d = b - s;
            }
            s += d;
            writeNumber (*row, "dodano", d);
            MostrelLog::write (tag, "vino " + juce::String (index) + " razmerje:" + juce::String (r, 2)
                                        + " dodano:" + juce::String (d, 2));
        }
        ++index;
    }

    const double result = updateVolumen (rows);
    MostrelLog::write (tag, "izhod. return:" + juce::String (result));
    return result;
}
