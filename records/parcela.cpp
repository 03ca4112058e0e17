/*
 * Builds a plot from a row of the plot query and compares plots. fromXml passes a row on to the
 * constructor; without a row it presets the home country.
 */
#include "parcela.h"

namespace
{
    constexpr int homeCountry = 185;
    const char* const homeCountryName = "Slovenija";

    // Reads the number at the start of the text: "12a" gives 12, while a missing column gives 0,
    // not the -1 of the empty record.
    int leadingInt (const juce::XmlElement& row, const char* column)
    {
        return row.getStringAttribute (column).getIntValue();
    }
} // namespace

parcela::parcela (const juce::XmlElement& row)
{
    id = leadingInt (row, "parcelaid");
    ime = row.getStringAttribute ("parcela");
    vinogradnik.id = leadingInt (row, "strankaid");
    vinogradnik.ime = row.getStringAttribute ("vime");
    // The "vnaslov" column goes into the grower's naselje; the grower's naslov stays empty.
    vinogradnik.naselje = row.getStringAttribute ("vnaslov");
    gerkpid = row.getStringAttribute ("gerkpid");
    drzava.id = leadingInt (row, "drzavaid");
    drzava.ime = row.getStringAttribute ("drzavaime");
    drzava.kratica = row.getStringAttribute ("drzavakratica");
    drzava.eu = row.getBoolAttribute ("drzavaeu", false);
    active = row.getBoolAttribute ("active", false);
}

parcela parcela::fromXml (const juce::XmlElement* row)
{
    if (row != nullptr)
        return parcela (*row);

    parcela record;
    // Only the country's id and name are preset; kratica stays empty and eu false.
    record.drzava.id = homeCountry;
    record.drzava.ime = homeCountryName;
    return record;
}

bool parcela::operator== (const parcela& other) const
{
    return id == other.id && ime == other.ime && vinogradnik == other.vinogradnik && gerkpid == other.gerkpid
           && drzava == other.drzava && active == other.active;
}
