/*
 * Turns a row of the vessel query into a record, compares two records and describes one in a line
 * of text. fromXml takes its attributes by the aliases that PosodaColumns::vesselQuery gives them,
 * so a renamed alias must change in both places. A missing attribute does not fail the reading but
 * gives a fallback value. compare works on records read this way and logs the first field in which
 * they differ.
 */
#include "PosodaRecord.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"

namespace
{
    // The fallback stands for a missing attribute only; one that is present but holds no number
    // reads as 0.
    int intOr (const juce::XmlElement& row, const char* name, int missing)
    {
        return row.hasAttribute (name) ? row.getStringAttribute (name).getIntValue() : missing;
    }

    double doubleOr (const juce::XmlElement& row, const char* name, double missing)
    {
        return row.hasAttribute (name) ? row.getStringAttribute (name).getDoubleValue() : missing;
    }

    /** Logs the first difference found by compare and gives false. */
    bool differs (const posoda& a, const char* field, const juce::String& valueA, const juce::String& valueB)
    {
        // Gives false so that compare can log and return in one statement.
        MostrelLog::write ("posoda::compare",
                           "id posode:" + juce::String (a.id) + " " + field + valueA + " b:" + valueB);
        return false;
    }
} // namespace

posoda posoda::fromXml (const juce::XmlElement* row)
{
    // A null row gives the record as default-constructed, not one filled with the -99 fallbacks
    // below.
    posoda record;
    if (row == nullptr)
        return record;

    record.id = intOr (*row, "id", -99);
    record.oznaka = row->getStringAttribute ("oznaka");
    record.klet.id = intOr (*row, "klet", -99);
    record.volumen = doubleOr (*row, "volumen", -99.0);
    record.zaloga = doubleOr (*row, "zaloga", -99.0);
    record.pozx = doubleOr (*row, "pozx", -99.0);
    record.pozy = doubleOr (*row, "pozy", -99.0);
    record.pozz = intOr (*row, "pozz", -99);
    record.tipizacija.id = intOr (*row, "tipizacija", 1);
    record.tipizacija.sorta.id = intOr (*row, "tipizacijasorta", 1);
    record.tipizacija.letnik = intOr (*row, "tipizacijaletnik", 0);
    record.tipizacija.kvalitetaid = intOr (*row, "tipizacijakvalitetaid", 2);
    record.tipizacija.kvalitetaoznaka = row->getStringAttribute ("tipizacijakvalitetaoznaka");
    record.sorta = row->getStringAttribute ("sorta");
    record.letnik = intOr (*row, "letnik", 0);
    record.barva = intOr (*row, "barva", 0);
    record.cena = doubleOr (*row, "cena", -99.0);
    // A missing rate becomes -99, which PosodaColumns::value writes back as NULL, as it does for
    // ids below 1.
    record.ddv.id = intOr (*row, "ddv", -99);
    // The fallback type 2 is the one drawn with icon index 0.
    record.tip = intOr (*row, "tip", 2);
    record.active = row->getBoolAttribute ("active", false);

    // For a typed vessel the query's variety is the typing's own.
    if (record.tipizacija.isTyped())
    {
        // The query has no separate columns for the typing's variety name and colour. For an
        // untyped vessel these values come from the wine it holds, so they must not be copied into
        // the typing.
        record.tipizacija.sorta.sorta = record.sorta;
        record.tipizacija.sorta.barva = record.barva;
    }
    return record;
}

// The first difference ends the comparison, so the log names one field even when several differ.
// Cellar, typing and VAT rate are compared by id alone, so a renamed cellar does not count as a
// change. The stock does count: 500 against 480 litres makes the records differ although the
// vessel's own row is the same.
bool posoda::compare (posoda a, posoda b)
{
    const auto num = [] (auto value) { return juce::String (value); };
    // Fractions pass through text on their way to and from the database, so equality would be too
    // strict. A position of 12.34567 is written as 12.3457, which is 0.00003 off and within the
    // 0.001 allowed for positions.
    const auto apart = [] (double x, double y, double tolerance) { return std::abs (x - y) > tolerance; };

    if (a.id != b.id)
        return differs (a, "id does not match a:", num (a.id), num (b.id));
    if (a.oznaka != b.oznaka)
        return differs (a, "oznaka does not match a:", a.oznaka, b.oznaka);
    if (a.klet.id != b.klet.id)
        return differs (a, "klet.id does not match a:", num (a.klet.id), num (b.klet.id));
    if (apart (a.volumen, b.volumen, 1e-6))
        return differs (a, "volumen does not match a:", num (a.volumen), num (b.volumen));
    if (apart (a.zaloga, b.zaloga, 1e-6))
        return differs (a, "zaloga does not match a:", num (a.zaloga), num (b.zaloga));
    if (apart (a.pozx, b.pozx, 0.001))
        return differs (a, "pozx does not match a:", num (a.pozx), num (b.pozx));
    if (apart (a.pozy, b.pozy, 0.001))
        return differs (a, "pozy does not match a:", num (a.pozy), num (b.pozy));
    if (a.pozz != b.pozz)
        return differs (a, "pozz does not match a:", num (a.pozz), num (b.pozz));
    if (a.tipizacija.id != b.tipizacija.id)
        return differs (a, "tipizacija.id does not match a:", num (a.tipizacija.id), num (b.tipizacija.id));
    if (a.sorta != b.sorta)
        return differs (a, "sorta does not match a:", a.sorta, b.sorta);
    if (a.letnik != b.letnik)
        return differs (a, "letnik does not match a:", num (a.letnik), num (b.letnik));
    if (a.barva != b.barva)
        return differs (a, "barva does not match a:", num (a.barva), num (b.barva));
    if (apart (a.cena, b.cena, 1e-6))
        return differs (a, "cena does not match a:", num (a.cena), num (b.cena));
    if (a.ddv.id != b.ddv.id)
        return differs (a, "ddv.id does not match a:", num (a.ddv.id), num (b.ddv.id));
    if (a.tip != b.tip)
        return differs (a, "tip does not match a:", num (a.tip), num (b.tip));
    // Cast to int so that the log shows 1 or 0.
    if (a.active != b.active)
        return differs (a, "active does not match a:", num ((int) a.active), num ((int) b.active));
    return true;
}

juce::String posoda::getText (const posoda& vessel)
{
    // An empty vessel returns here, before its variety, vintage and amounts are used.
    if (vessel.isEmpty())
        return TRANS ("prazna posoda");

    auto text = vessel.sorta;
    // The mark stands between variety and vintage here, whereas the plan's drawing puts it after
    // the vintage.
    if (vessel.isTyped())
        text << "(T)";
    // The same limit as the drawing's "99 or more": a vintage of 0, the fallback of fromXml, is
    // left out.
    if (vessel.letnik > 98)
        text << " " << vessel.letnik;
    text << " " << TRANS ("Zaloga v posodi") << formatNumber0 (vessel.zaloga)
         << " L  volumen: " << formatNumber0 (vessel.volumen) << " L";
    return text;
}
