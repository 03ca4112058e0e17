/*
 * Turns a row of the partner query into the facts that pages print, and holds one such record for
 * the company. load() appends a kind mask and an id to partnerQuery(), fetches the tree and passes
 * its first row to fromRow(), which cleans and formats the texts. Loading leaves the held record
 * as it is; the result takes effect only through setPodjetje(). getPodjetje() returns a reference
 * to the held object itself, so a caller that keeps it sees the contents change at the next
 * replacement.
 */
#include "CompanyRecord.h"

#include "stranka.h"

#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    // The program holds one company; it lives here rather than in the
    // application object, so that the screens, and the tests built without an
    // application, read and replace the same one.
    CompanyRecord& heldCompany()
    {
        static CompanyRecord company;
        return company;
    }
} // namespace

const CompanyRecord& CompanyRecord::getPodjetje()
{
    return heldCompany();
}

void CompanyRecord::setPodjetje (const CompanyRecord& company)
{
    heldCompany() = company;
}

const juce::String& CompanyRecord::partnerQuery()
{
    // The left joins keep a partner that has no country, account or bank. Two column names differ
    // only in case: drzava is the country's id, Drzava its kratica. The kind filter at the end is
    // bitwise, so a tipstranke of 4 passes mask 5 but not mask 3.
    static const juce::String query (
        "SELECT s.id AS id,s.ime AS ime,s.dolgoime AS dolgoime,s.ulica || ' ' || s.hisnast || s.hisnastdod || CASE "
        "WHEN IFNULL(s.naselje,'')='' THEN '' ELSE ', ' || s.naselje END AS naslov,s.ulica, s.hisnast, "
        "s.hisnastdod,s.naselje,CASE WHEN IFNULL(s.postnast,'')='' THEN '' ELSE  d.kratica || '-' || s.postnast END "
        "|| CASE WHEN IFNULL(s.postaime,'')='' THEN '' ELSE ' ' || s.postaime END AS posta,s.postnast,s.postaime,"
        "s.drzava AS drzava,d.kratica AS Drzava,s.telefon AS telefon,s.telefon2 AS telefon2,s.mobi AS mobi,s.faks AS "
        "faks,s.email AS email,s.web AS web,s.rokplacila AS rokplacila,s.popust AS popust,s.davcna AS "
        "davcna,s.maticna AS maticna,iban.iban AS IBAN,s.kmgmid AS kmgmid,s.gln AS gln,s.tipdavka AS "
        "tipdavka,s.tipstranke AS tipstranke,s.active AS active,d.ime AS DrzavaDolgo, d.eu AS DrzavaEU, s.iban AS "
        "ibanid,banka.swift AS swift FROM stranka AS s LEFT JOIN drzava AS d ON d.id=s.drzava LEFT JOIN iban ON "
        "iban.id=s.iban LEFT JOIN banka ON banka.id=iban.banka WHERE s.active=1 AND s.tipstranke & ");
    return query;
}

juce::String CompanyRecord::groupIban (const juce::String& iban)
{
    const auto clean = iban.removeCharacters (" ");
    juce::String grouped;
    // Blanks are already gone here, so a grouped IBAN is not spaced twice: "SI56 1234567" becomes
    // "SI56 1234 567", the last group taking what is left.
    for (int i = 0; i < clean.length(); i += 4)
        grouped << (i > 0 ? " " : "") << clean.substring (i, i + 4);
    return grouped;
}

CompanyRecord CompanyRecord::fromRow (const juce::XmlElement& row)
{
    // A missing attribute gives an empty text; line breaks are removed without a blank in their
    // place.
    auto text = [&row] (const char* name) { return row.getStringAttribute (name).removeCharacters ("\r\n"); };

    CompanyRecord record;
    record.id = row.getIntAttribute ("id", -1);
    auto& f = record.facts;
    f.ime = text ("ime");
    f.dolgoime = text ("dolgoime");
    f.naslov = text ("naslov");
    f.posta = text ("posta");
    f.drzavaDolgo = text ("DrzavaDolgo");
    f.naselje = text ("naselje");
    f.email = text ("email");
    f.web = text ("web");
    f.telefon = text ("telefon");
    f.telefon2 = text ("telefon2");
    f.faks = text ("faks");
    f.mobi = text ("mobi");
    f.maticna = text ("maticna");
    f.tipdavka = text ("tipdavka").getIntValue();

    // Printed as a partner's number is printed: without a country prefix
    // unless the company is registered for VAT.
    const auto davcna = text ("davcna");
    // Only a non-empty number with tipdavka 0 goes through stripVatPrefix(); otherwise the text
    // stays as read.
    f.davcna = f.tipdavka != 0 || davcna.isEmpty() ? davcna : stranka::stripVatPrefix (davcna);
    f.iban = groupIban (text ("IBAN"));
    f.swift = text ("swift");
    return record;
}

CompanyRecord CompanyRecord::load (MySQLtoXml& database, int partnerId)
{
    if (partnerId < 1)
        return {};

    // For partner 7 the query ends in "s.tipstranke & 31 AND s.id=7". A partner whose tipstranke
    // has none of the five lowest bits set is not found, even if its id matches.
    auto tree = database.sqlFetch (partnerQuery() + "31 AND s.id=" + juce::String (partnerId));
    auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
    auto* row = data != nullptr ? data->getFirstChildElement() : nullptr;
    // A null tree, a tree without "DATA" and an empty result all end here with the same warning.
    if (row == nullptr)
    {
        MostrelLog::writeFormatted ("PregledBazeStranka::getStrankaDetails", "WARNING: no stranka %d", partnerId);
        return {};
    }
    return fromRow (*row);
}
