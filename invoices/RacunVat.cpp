/*
 * Chooses the VAT treatment of a document's lines from the tax standing of the company and the
 * buyer, and builds the SQL condition that filters documents by date. urediDDV settles the
 * company's side and hands over to urediDDVPoKupcu for the buyer's. getSqlDatumDDV works apart
 * from them and lets only a listed comparison and a checked date into the statement.
 */
#include "Racun.h"

#include "PregledBazePostavka.h"

#include "records/CompanyRecord.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

namespace
{
    constexpr int homeCountry = 185;

    bool isIssuedKind (int tip)
    {
        return tip == 0 || tip == 1 || tip == 2;
    }

    /** "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" of a real day and time, digits where digits go. */
    bool isDateText (const juce::String& text)
    {
        static const juce::String dateShape ("dddd-dd-dd"), dateTimeShape ("dddd-dd-dd dd:dd:dd");
        // A text of any length but 10 is held against the longer shape, so the length test below
        // refuses whatever is neither 10 nor 19 characters.
        const auto& shape = text.length() == dateShape.length() ? dateShape : dateTimeShape;
        if (text.length() != shape.length())
            return false;

        for (int i = 0; i < shape.length(); ++i)
        {
            const bool digit = juce::CharacterFunctions::isDigit (text[i]);
            if (shape[i] == 'd' ? !digit : text[i] != shape[i])
                return false;
        }

        // The shape matched above fixes the positions: month at 5, day at 8, hour at 11. The
        // ranges alone would let "2024-02-31" through, so isValidSqlDateTime is asked too.
        auto part = [&text] (int start) { return text.substring (start, start + 2).getIntValue(); };
        const bool timeOk = text.length() == dateShape.length() || (part (11) < 24 && part (14) < 60 && part (17) < 60);
        return part (5) >= 1 && part (5) <= 12 && part (8) >= 1 && part (8) <= 31 && timeOk
               && DateTime::isValidSqlDateTime (text);
    }
} // namespace

void Racun::urediDDV()
{
    MostrelLog::write ("Racun::urediDDV", "here");
    if (isIssuedKind (head.tip))
    {
        if (CompanyRecord::getPodjetje().facts.tipdavka != 0)
            urediDDVPoKupcu();
        else if (tableitems != nullptr && tableitems->getNumRows() > 0)
            tableitems->urediDDVniZavezanec();
    }
    MostrelLog::write ("Racun::urediDDV", "done");
}

void Racun::urediDDVPoKupcu()
{
    if (kupec.id < 1 || tableitems == nullptr || tableitems->getNumRows() == 0)
        return;

    int klavzula = 0;
    // The home country is tested first, so a home buyer gets local VAT whatever the EU and tax
    // flags say.
    if (kupec.drzava == homeCountry)
    {
        tableitems->urediDDVLokalno();
    }
    else if (!kupec.DrzavaEU)
    {
        tableitems->urediDDVizvenEU();
        klavzula = IzjavaValButton::klavzulaIzvoz;
    }
    else if (!kupec.tipdavka)
    {
        tableitems->urediDDVLokalno();
    }
    else
    {
        tableitems->urediDDVEU();
        klavzula = IzjavaValButton::klavzulaEU;
    }

    if (izjava != nullptr)
        izjava->nastaviKlavzulo (klavzula);
    tableitems->updateTableContent();
}

juce::String Racun::getSqlDatumDDV (const juce::String& condition, const juce::String& datum,
                                    const juce::String& prefix)
{
    // Both go into report and browser SQL: only a comparison and a real date, quoted.
    static const juce::StringArray operators ({"=", "<", "<=", ">", ">="});
    if (!operators.contains (condition) || !isDateText (datum))
    {
        MostrelLog::write ("Racun::getSqlDatumDDV", "ERROR: condition or datum is empty!");
        // As a condition "0" is false, so a refused input selects no documents rather than all of
        // them.
        return "0";
    }

    const auto p = prefix.isNotEmpty() ? prefix + "." : juce::String();
    const auto text = " (" + p + "tip IN (" + juce::String (0) + "," + juce::String (2) + ") AND " + p
                      + "datumopravila{datumcond}) OR (" + p + "tip IN (" + juce::String (10) + "," + juce::String (12)
                      + ") AND " + p + "datumprejeto{datumcond}) OR (" + p + "tip IN (" + juce::String (6) + ","
                      + juce::String (1) + ") AND " + p + "datum{datumcond})";
    // With ">=", "2024-01-31" and prefix "r" the first branch reads r.tip IN (0,2) AND
    // r.datumopravila>='2024-01-31'. The outer brackets keep the ORs together when the caller adds
    // an AND.
    return "(" + text.replace ("{datumcond}", condition + "'" + escapeSQL (datum) + "'") + ")";
}
