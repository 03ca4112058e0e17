/*
 * Reads a partner from a query row, compares partners and formats them for printing. The
 * constructor takes each field through one of three small readers, which strip line breaks first.
 * getText builds the address block and gets the tax number from getDavcna, which uses
 * stripVatPrefix for partners not registered for VAT.
 */
#include "stranka.h"

namespace
{
    juce::String column (const juce::XmlElement& row, const char* name)
    {
        // Line breaks are removed wherever they stand, with nothing put in their place, so "A" and
        // "B" on two lines become "AB". getText joins its parts with line feeds, and a break
        // inside a field would add a line to the block.
        return row.getStringAttribute (name).removeCharacters ("\r\n");
    }

    int integer (const juce::XmlElement& row, const char* name)
    {
        return column (row, name).getIntValue();
    }

    // "1", "2" and "Yes" give true; "0", "T" and an empty text give false. getBoolAttribute
    // differs: it looks at the first character only, so it takes "T" as true and "2" as false.
    bool flag (const juce::XmlElement& row, const char* name)
    {
        const auto text = column (row, name);
        const auto word = text.trim();
        return text.getIntValue() != 0 || word.equalsIgnoreCase ("true") || word.equalsIgnoreCase ("yes");
    }
} // namespace

// Attribute names are case-sensitive: "drzava" is read as a number, "Drzava" as a text.
stranka::stranka (const juce::XmlElement& row)
    : id (integer (row, "id")), ime (column (row, "ime")), dolgoime (column (row, "dolgoime")),
      naslov (column (row, "naslov")), ulica (column (row, "ulica")), hisnast (column (row, "hisnast")),
      hisnastdod (column (row, "hisnastdod")), naselje (column (row, "naselje")), postnast (column (row, "postnast")),
      postaime (column (row, "postaime")), posta (column (row, "posta")), drzava (integer (row, "drzava")),
      Drzava (column (row, "Drzava")), DrzavaDolgo (column (row, "DrzavaDolgo")), DrzavaEU (flag (row, "DrzavaEU")),
      telefon (column (row, "telefon")), telefon2 (column (row, "telefon2")), mobi (column (row, "mobi")),
      faks (column (row, "faks")), email (column (row, "email")), web (column (row, "web")),
      rokplacila (integer (row, "rokplacila")), popust (column (row, "popust").getDoubleValue()),
      davcna (column (row, "davcna")), maticna (column (row, "maticna")), ibanid (integer (row, "ibanid")),
      swift (column (row, "swift")), IBAN (column (row, "IBAN")), kmgmid (column (row, "kmgmid")),
      gln (column (row, "gln")), tipdavka (flag (row, "tipdavka")), tipstranke (integer (row, "tipstranke"))
{
}

juce::String stranka::stripVatPrefix (const juce::String& taxNumber)
{
    // For "SI123" the loop stops at index 2 and returns "123"; a text without a digit comes back
    // whole.
    for (int i = 0; i < taxNumber.length(); ++i)
        if (juce::CharacterFunctions::isDigit (taxNumber[i]))
            return taxNumber.substring (i);
    return taxNumber;
}

juce::String stranka::getDavcna() const
{
    if (davcna.isEmpty() || tipdavka)
        return davcna;
    return stripVatPrefix (davcna);
}

juce::String stranka::getText (int mode) const
{
    if (id <= 0)
        return {};

    juce::StringArray lines;
    // The name is added even when empty, so the first line is always the name's place.
    lines.add (ime);
    if (naslov.isNotEmpty())
        lines.add (naslov);
    if (posta.isNotEmpty())
        lines.add (posta);
    // The country name is its own translation key, so documents in another
    // language name the country in that language.
    if ((mode == 1 || mode == 2) && DrzavaDolgo.isNotEmpty())
        lines.add (juce::translate (DrzavaDolgo));

    const auto printed = getDavcna();
    if (mode <= 1 && printed.isNotEmpty())
    {
        // The empty entry becomes a blank line in the join, setting the tax number apart from the
        // address.
        lines.add ({});
        lines.add ((tipdavka ? TRANS ("Stranka_Vat") : TRANS ("Stranka_davcna")) + ": " + printed);
    }
    return lines.joinIntoString ("\n");
}

bool stranka::operator== (const stranka& o) const
{
    // A new field belongs here as well as in the constructor, or a change in it would not make two
    // records differ.
    return id == o.id && ime == o.ime && dolgoime == o.dolgoime && naslov == o.naslov && ulica == o.ulica
           && hisnast == o.hisnast && hisnastdod == o.hisnastdod && naselje == o.naselje && postnast == o.postnast
           && postaime == o.postaime && posta == o.posta && drzava == o.drzava && Drzava == o.Drzava
           && DrzavaDolgo == o.DrzavaDolgo && DrzavaEU == o.DrzavaEU && telefon == o.telefon && telefon2 == o.telefon2
           && mobi == o.mobi && faks == o.faks && email == o.email && web == o.web && rokplacila == o.rokplacila
           && popust == o.popust && davcna == o.davcna && maticna == o.maticna && ibanid == o.ibanid && swift == o.swift
           && IBAN == o.IBAN && kmgmid == o.kmgmid && gln == o.gln && tipdavka == o.tipdavka
           && tipstranke == o.tipstranke;
}
