/*
 * Loads one partner row, joined with its country, IBAN and bank, and turns it into the facts that
 * are printed. The query names its columns by alias, and load reads the same names back as XML
 * attributes, so the two lists must change together.
 */
#include "CompanyRecord.h"

#include "data/MostrelLog.h"
#include "data/MySQLtoXml.h"

namespace
{
    // The left joins keep the partner row when it has no country, account or bank; those columns
    // are then without a value. The id is an int, so it can be appended without quoting.
    juce::String companyQuery (int partnerId)
    {
        return "SELECT s.id,s.ime,s.dolgoime,s.ulica,s.hisnast,s.hisnastdod,s.naselje,s.postnast,s.postaime,"
               "d.ime AS drzavaime,s.telefon,s.telefon2,s.mobi,s.faks,s.email,s.web,s.davcna,s.maticna,"
               "s.tipdavka,i.iban AS iban,b.swift AS swift "
               "FROM stranka s LEFT JOIN drzava d ON d.id=s.drzava LEFT JOIN iban i ON i.id=s.iban "
               "LEFT JOIN banka b ON b.id=i.banka WHERE s.id="
               + juce::String (partnerId);
    }

    // Blank parts are dropped so that no double or trailing spaces appear: "Main", " " and "5a"
    // give "Main 5a".
    juce::String joined (const juce::StringArray& parts)
    {
        juce::StringArray present;
        for (auto& p : parts)
            if (p.trim().isNotEmpty())
                present.add (p.trim());
        return present.joinIntoString (" ");
    }
} // namespace

// Existing spaces go first, so grouping twice changes nothing. "AB1 2345" becomes "AB12345" and
// then "AB12 345"; the last group may be shorter.
juce::String CompanyRecord::groupIban (const juce::String& iban)
{
    const auto clean = iban.removeCharacters (" ");
    juce::String grouped;
    for (int i = 0; i < clean.length(); i += 4)
        grouped << (i > 0 ? " " : "") << clean.substring (i, i + 4);
    return grouped;
}

CompanyRecord CompanyRecord::load (MySQLtoXml& database, int partnerId)
{
    CompanyRecord record;
    if (partnerId < 1)
        return record;

    auto tree = database.sqlFetch (companyQuery (partnerId));
    // data and row point into tree, which must stay alive until the last field is read.
    auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
    auto* row = data != nullptr ? data->getFirstChildElement() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::writeFormatted ("PregledBazeStranka::getStrankaDetails", "WARNING: no stranka %d", partnerId);
        return record;
    }

    auto text = [row] (const char* name) { return row->getStringAttribute (name); };

    record.id = row->getIntAttribute ("id", -1);
    auto& f = record.facts;
    f.ime = text ("ime");
    f.dolgoime = text ("dolgoime");
    // Number and suffix are put together without a space, so "12" and "a" give "12a".
    f.naslov = joined ({text ("ulica"), text ("hisnast") + text ("hisnastdod")});
    f.posta = joined ({text ("postnast"), text ("postaime")});
    f.drzavaDolgo = text ("drzavaime");
    f.naselje = text ("naselje");
    f.email = text ("email");
    f.web = text ("web");
    f.telefon = text ("telefon");
    f.telefon2 = text ("telefon2");
    f.faks = text ("faks");
    f.mobi = text ("mobi");
    f.maticna = text ("maticna");
    f.davcna = text ("davcna");
    f.iban = groupIban (text ("iban"));
    f.swift = text ("swift");
    f.tipdavka = row->getIntAttribute ("tipdavka");
    return record;
}
