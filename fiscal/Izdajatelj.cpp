/*
 * Builds the PodatkiPodjetja block for one party of an e-invoice. The constructor reads the
 * partner with its account and bank, checks and shortens the values into an IzdajateljPodatki
 * record, then looks up the country. setXml turns the finished record into XML, which the object
 * holds until releaseXml hands it over. The first required value that is missing or too long ends
 * construction with an IzdajateljException, so no partly filled block comes out.
 */
#include "Izdajatelj.h"

#include "EslogElements.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/MySQLtoXml.h"
#include "data/values/PaymentReference.h"

namespace
{
    // Null stands for an empty result; both callers turn it into an exception.
    const juce::XmlElement* queryFirstRow (MySQLtoXml& database, const juce::String& sql)
    {
        database.sqlQuery (sql);
        return database.getNumRows() > 0 ? database.getRow (0) : nullptr;
    }

    /** Splits a text cut to 70 characters into two lines of 35. */
    void splitLines (const juce::String& text, juce::String& line1, juce::String& line2)
    {
        // 50 characters give lines of 35 and 15; of 80 characters the last 10 are dropped. Up to
        // 35 characters, line2 is not touched and keeps what the caller had in it, here the empty
        // text of a new record.
        const auto cut = text.substring (0, 70);
        if (cut.length() < 36)
        {
            line1 = cut;
            return;
        }
        line1 = cut.substring (0, 35);
        line2 = cut.substring (35);
    }

    // The outer element is written even for an empty value, then without children.
    // addCommunication differs: it writes nothing at all when there is no number.
    void addReference (juce::XmlElement& parent, const juce::String& vrsta, const juce::String& value)
    {
        auto& reference = EslogElements::addEmpty (parent, "ReferencniPodatkiPodjetja");
        if (value.isNotEmpty())
        {
            EslogElements::add (reference, "VrstaPodatkaPodjetja", vrsta);
            EslogElements::add (reference, "PodatekPodjetja", value);
        }
    }

    void addCommunication (juce::XmlElement& contacts, const juce::String& number, const juce::String& vrsta)
    {
        if (number.isEmpty())
            return;
        auto& communication = EslogElements::addEmpty (contacts, "Komunikacije");
        EslogElements::add (communication, "StevilkaKomunikacije", number);
        EslogElements::add (communication, "VrstaKomunikacije", vrsta);
    }
} // namespace

// Upper-casing has to come before the filter, which knows only capitals and would drop small
// letters. "abcd si 2x" becomes "ABCDSI2X" and is then filled up to "ABCDSI2XXXX". Longer input is
// not cut, and an empty text would come out as eleven "X", so the caller checks for both
// beforehand.
juce::String Izdajatelj::fillBic (const juce::String& swift)
{
    return swift.trim().toUpperCase().retainCharacters ("QWERTZUIOPASDFGHJKLYXCVBNM1234567890").paddedRight ('X', 11);
}

Izdajatelj::Izdajatelj (int partnerId, const juce::String& vrstaPartnerja)
{
    constexpr const char* tag = "Izdajatelj::Izdajatelj";
    MostrelLog::write (tag, "enter narocnik/prejemnik");
    using myexceptions::IzdajateljException;

    IzdajateljPodatki podatki;
    podatki.vrstaPartnerja = vrstaPartnerja;

    MySQLtoXml database;
    // The left joins keep the partner's row even when it has no account or bank. Such a partner is
    // then reported by the IBAN or swift check below and not as a partner that was not found.
    const auto* row = queryFirstRow (
        database,
        "SELECT s.ime AS ime,s.ulica AS ulica,s.hisnast AS hisnast,s.hisnastdod AS hisnastdod,s.naselje AS "
        "naselje,s.postaime AS postaime,s.postnast AS postnast,s.drzava AS drzava,banka.swift AS swift,iban.iban AS "
        "IBAN,s.davcna AS davcna,s.tipdavka AS tipdavka,s.maticna AS maticna,s.faks AS faks,s.telefon AS "
        "telefon,s.mobi AS mobi FROM stranka AS s LEFT JOIN iban ON iban.id=s.iban LEFT JOIN banka ON "
        "banka.id=iban.banka WHERE s.id ="
            + juce::String (partnerId));
    if (row == nullptr)
        throw IzdajateljException ("cannot get narocnik/prejemnik");
    auto text = [row] (const char* name) { return row->getStringAttribute (name); };

    splitLines (text ("ime"), podatki.naziv1, podatki.naziv2);
    if (podatki.naziv1.isEmpty())
        throw IzdajateljException ("missing eracun firma");

    // Street, house number, optional addition and optional settlement make one text, such as
    // "Glavna 5 a, Center", which is then split over the two street lines.
    auto naslov = text ("ulica") + " " + text ("hisnast");
    if (text ("hisnastdod").isNotEmpty())
        naslov << " " << text ("hisnastdod");
    if (text ("naselje").isNotEmpty())
        naslov << ", " << text ("naselje");
    MostrelLog::write (tag, "naslov=" + naslov);
    splitLines (naslov, podatki.ulica1, podatki.ulica2);
    // The street column itself is tested, because the joined address holds at least the space and
    // so is never empty.
    if (text ("ulica").isEmpty())
        throw IzdajateljException ("missing eracun ulica");

    podatki.kraj = text ("postaime").substring (0, 35);
    if (podatki.kraj.isEmpty())
        throw IzdajateljException ("missing eracun kraj");

    podatki.postnaStevilka = text ("postnast");
    if (podatki.postnaStevilka.isEmpty())
        throw IzdajateljException ("missing eracun postna");

    podatki.iban = cleanIBAN (text ("IBAN"));
    MostrelLog::write (tag, "IBAN=" + podatki.iban);
    if (podatki.iban.isEmpty())
        throw IzdajateljException ("missing IBAN");
    // Measured on the cleaned text, so 1 to 34 characters pass.
    if (podatki.iban.length() >= 35)
        throw IzdajateljException ("wrong IBAN");

    const auto swift = text ("swift");
    MostrelLog::write (tag, "swift=" + swift);
    if (swift.isEmpty())
        throw IzdajateljException ("missing swift");
    // fillBic pads but never shortens, so this limit is what keeps the BIC at eleven characters.
    if (swift.length() >= 12)
        throw IzdajateljException ("wrong swift");
    podatki.bic = fillBic (swift);

    podatki.davcna = text ("davcna");
    podatki.maticna = text ("maticna");
    podatki.faks = text ("faks");
    // The mobile number stands in when there is no telephone number; if both are empty, setXml
    // writes no "TE" entry.
    podatki.telefon = text ("telefon").isNotEmpty() ? text ("telefon") : text ("mobi");
    podatki.id = juce::String (partnerId);

    // The country id goes into the query only as a number it was read as.
    const auto drzava = text ("drzava").trim();
    // An empty or non-numeric id skips the query and ends in the same exception as an id without a
    // row. The query reuses the database object, and by now every value needed from the partner
    // row has been copied out of it.
    const auto* country = drzava.isNotEmpty() && drzava.containsOnly ("0123456789")
                              ? queryFirstRow (database, "SELECT kratica,ime FROM drzava WHERE id ="
                                                             + juce::String (drzava.getLargeIntValue()))
                              : nullptr;
    if (country == nullptr)
        throw IzdajateljException ("cannot set drzava in eracun");
    // Translated first and cut afterwards, so the limit of 35 holds for the text that is written.
    podatki.nazivDrzave = juce::translate (country->getStringAttribute ("ime")).substring (0, 35);
    podatki.kodaDrzave = juce::translate (country->getStringAttribute ("kratica"));

    xml = setXml (podatki);
    if (xml == nullptr)
        throw IzdajateljException ("Cannot make narocnik!");
    MostrelLog::write (tag, "exit");
}

// Writes the record as it is, in a fixed element order, and checks no required values; that is the
// constructor's part. Being static, it can also be given a record filled elsewhere.
std::unique_ptr<juce::XmlElement> Izdajatelj::setXml (IzdajateljPodatki podatki)
{
    constexpr const char* tag = "Izdajatelj::setXml";
    MostrelLog::write (tag, "enter");
    auto block = std::make_unique<juce::XmlElement> ("PodatkiPodjetja");

    auto& address = EslogElements::addEmpty (*block, "NazivNaslovPodjetja");
    EslogElements::add (address, "VrstaPartnerja", podatki.vrstaPartnerja);
    auto& name = EslogElements::addEmpty (address, "NazivPartnerja");
    EslogElements::add (name, "NazivPartnerja1", podatki.naziv1);
    // The second name line, like the second street line below, is left out when empty, while the
    // first is always written.
    if (podatki.naziv2.isNotEmpty())
        EslogElements::add (name, "NazivPartnerja2", podatki.naziv2);
    auto& street = EslogElements::addEmpty (address, "Ulica");
    EslogElements::add (street, "Ulica1", podatki.ulica1);
    if (podatki.ulica2.isNotEmpty())
        EslogElements::add (street, "Ulica2", podatki.ulica2);
    EslogElements::add (address, "Kraj", podatki.kraj);
    EslogElements::add (address, "NazivDrzave", podatki.nazivDrzave);
    EslogElements::add (address, "PostnaStevilka", podatki.postnaStevilka);
    EslogElements::add (address, "KodaDrzave", podatki.kodaDrzave);

    // The inner call creates the financial element and the outer one puts the account element
    // inside it.
    auto& account =
        EslogElements::addEmpty (EslogElements::addEmpty (*block, "FinancniPodatkiPodjetja"), "BancniRacun");
    EslogElements::add (account, "StevilkaBancnegaRacuna", podatki.iban);
    // A record from the constructor always has a BIC here, since fillBic pads to eleven; the test
    // matters for records filled by other callers.
    if (podatki.bic.isNotEmpty())
        EslogElements::add (account, "BIC", podatki.bic);

    addReference (*block, "VA", podatki.davcna);
    addReference (*block, "GN", podatki.maticna);
    addReference (*block, "IT", podatki.id);

    // This element is written even when both numbers are empty, and then has no children.
    auto& contacts = EslogElements::addEmpty (*block, "KontaktiPodjetja");
    addCommunication (contacts, podatki.telefon, "TE");
    addCommunication (contacts, podatki.faks, "FX");
    MostrelLog::write (tag, "exit");
    return block;
}
