/*
 * Checks the building blocks of the e-invoice one at a time: text blocks, party blocks, the header
 * elements, company texts, amounts and unit codes. Each block is built from plain values or from
 * rows the test has just written to the database. It is then held against the schema and read back
 * by element path. The refusal tests expect a typed exception with an exact text. Database rows
 * must exist before the block is built, because an id is the only thing passed to the party and
 * the header.
 */
#include "EslogFixture.h"

#include "data/system/MyExceptions.h"
#include "fiscal/Besedila.h"
#include "fiscal/EracunBesedilo.h"
#include "fiscal/EslogFormat.h"
#include "fiscal/Glava.h"
#include "fiscal/Izdajatelj.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/TestDocument.h"

namespace
{
    // The character at index i is i % 10, so a line cut at the wrong place differs from the
    // expected one already in its first or last character. digits (12) gives "012345678901".
    juce::String digits (int length)
    {
        juce::String text;
        for (int i = 0; i < length; ++i)
            text << juce::String (i % 10);
        return text;
    }
} // namespace

TEST (EslogTextBlock, cutsTheTextIntoLinesOfSeventyCodePoints)
{
    struct Case
    {
        const char* what;
        juce::String text;
        // Left empty when the text must come back whole in a single line; the loop then takes the
        // text itself.
        std::vector<juce::String> lines; // Tekst2...
    };
    const auto hundred = digits (100);
    const auto long300 = digits (300);
    // Four lines of 70 hold 280 characters, so the last 20 of 300 are dropped without an error.
    // The 70 c-caron letters take 140 bytes in UTF-8 but are 70 code points; a cut that counted
    // bytes would make two lines of them.
    const Case cases[] = {
        {"empty", "", {""}},
        {"100", hundred, {hundred.substring (0, 70), hundred.substring (70)}},
        {"300 lose 281-300",
         long300,
         {long300.substring (0, 70), long300.substring (70, 140), long300.substring (140, 210),
          long300.substring (210, 280)}},
        {"70 letters c-caron", juce::String::repeatedString (juce::String::fromUTF8 ("\xc4\x8d"), 70), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto expected = c.lines;
        if (expected.empty())
            expected = {c.text};
        const auto block = EracunBesedilo::create ("TXD", "DAVCNI_TEKST", c.text);
        EXPECT_TRUE (matchesSchema (*block));
        const auto* besedilo = block->getChildByName ("Besedilo");
        ASSERT_NE (besedilo, nullptr);
        // One more than the text lines, since Tekst1 holds the code and the text begins in Tekst2.
        // The exact count also rules out empty trailing lines: 100 characters give two lines and
        // three children.
        ASSERT_EQ (besedilo->getNumChildElements(), (int) expected.size() + 1);
        EXPECT_EQ (textAt (*besedilo, "Tekst1"), "DAVCNI_TEKST");
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (textAt (*besedilo, "Tekst" + juce::String ((int) i + 2)), expected[i]);
    }
}

TEST (EslogTextBlock, theClerkLineIsWrittenWhole)
{
    // Longer than the 70 characters at which create cuts. A cut would leave 20 characters for
    // Tekst3, which is expected to read "-" here.
    const auto name = digits (90);
    const auto block = EracunBesedilo::createWhole ("AAI", "FAKTURIST", name);
    EXPECT_TRUE (matchesSchema (*block));
    EXPECT_EQ (textAt (*block, "Besedilo/Tekst2"), name);
    EXPECT_EQ (textAt (*block, "Besedilo/Tekst3"), "-");
}

TEST_F (EslogTest, aPartyBlockSplitsNamesAndCleansTheAccount)
{
    struct Case
    {
        const char* what;
        std::string ime, iban, swift, extra;
        const char* path;
        juce::String expected;
    };
    const auto name80 = digits (80);
    const auto name36 = digits (36);
    // A BIC is stripped of blanks and hyphens, put in capitals and filled up with X to 11
    // characters. " lj-ba si2" leaves the seven characters LJBASI2 and gets four X, while LJBASI2X
    // gets three, so both cases end in the same text. The IBAN loses its blanks and is put in
    // capitals too. An empty telefon lets mobi take its place.
    const Case cases[] = {
        {"80: line 1", name80.toStdString(), "SI56 0201", "LJBASI2X", "",
         "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja1", name80.substring (0, 35)},
        {"80: line 2 to 70", name80.toStdString(), "SI56 0201", "LJBASI2X", "",
         "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja2", name80.substring (35, 70)},
        {"35: no line 2", digits (35).toStdString(), "SI56 0201", "LJBASI2X", "",
         "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja2", "-"},
        {"36: one character", name36.toStdString(), "SI56 0201", "LJBASI2X", "",
         "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja2", "5"},
        {"8-character BIC", "Vinar", "SI56 0201", "LJBASI2X", "", "FinancniPodatkiPodjetja/BancniRacun/BIC",
         "LJBASI2XXXX"},
        {"BIC cleaned", "Vinar", "SI56 0201", " lj-ba si2", "", "FinancniPodatkiPodjetja/BancniRacun/BIC",
         "LJBASI2XXXX"},
        {"IBAN in groups", "Vinar", "si56 0201 0001", "LJBASI2X", "",
         "FinancniPodatkiPodjetja/BancniRacun/StevilkaBancnegaRacuna", "SI5602010001"},
        {"address", "Vinar", "SI56", "LJBASI2X", "hisnastdod='a',naselje='Vas'", "NazivNaslovPodjetja/Ulica/Ulica1",
         "Cesta 4 a, Vas"},
        {"country", "Vinar", "SI56", "LJBASI2X", "", "NazivNaslovPodjetja/KodaDrzave", "SI"},
        {"mobile for telephone", "Vinar", "SI56", "LJBASI2X", "telefon='',mobi='041 1'",
         "KontaktiPodjetja/Komunikacije/StevilkaKomunikacije", "041 1"},
        {"no tax number", "Vinar", "SI56", "LJBASI2X", "davcna=NULL", "ReferencniPodatkiPodjetja", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto id = addPartner (c.ime, c.iban, c.swift, c.extra);
        // The Izdajatelj is a temporary and gone after this statement, so the block has to be
        // handed over with its ownership.
        const auto block = Izdajatelj (id, "IV").releaseXml();
        ASSERT_NE (block, nullptr);
        EXPECT_TRUE (matchesSchema (*block));
        EXPECT_EQ (textAt (*block, c.path), c.expected);
    }
}

TEST_F (EslogTest, aPartyWithTelephoneFaxAndReferencesWritesThemInOrder)
{
    const auto id = addPartner ("Vinar", "SI56", "LJBASI2X", "faks='01 999',maticna=NULL");
    const auto block = Izdajatelj (id, "BY").releaseXml();
    ASSERT_NE (block, nullptr);
    EXPECT_TRUE (matchesSchema (*block));
    juce::StringArray seen;
    for (auto* child : block->getChildWithTagNameIterator ("ReferencniPodatkiPodjetja"))
        seen.add (child->getAllSubText());
    // With maticna NULL the second element is still written, only without text, which is why two
    // bars meet. The order is fixed: tax number, the empty one, then the partner's id after IT.
    EXPECT_EQ (seen.joinIntoString ("|"), "VASI12345678||IT" + juce::String (id));
    const auto* contacts = block->getChildByName ("KontaktiPodjetja");
    ASSERT_NE (contacts, nullptr);
    // The same list served the references above; without clearing it they would stand before the
    // contacts.
    seen.clear();
    for (auto* child : contacts->getChildIterator())
        seen.add (child->getAllSubText());
    // In each contact the number comes before its qualifier, so "01 234" and "TE" run together.
    EXPECT_EQ (seen.joinIntoString ("|"), "01 234TE|01 999FX");
}

TEST_F (EslogTest, aPartyWithoutWhatTheInvoiceNeedsIsRefused)
{
    struct Case
    {
        const char* what;
        std::string swift, extra;
        const char* thrown;
    };
    // Each row spoils a single thing in an otherwise complete partner, so the text thrown can only
    // come from that one. The BIC of the last row counts 12 characters with its two blanks and ten
    // without them.
    const Case cases[] = {
        {"no account", "LJBASI2X", "iban=NULL", "missing IBAN"},
        {"no country", "LJBASI2X", "drzava=901", "cannot set drzava in eracun"},
        {"no street", "LJBASI2X", "ulica=NULL", "missing eracun ulica"},
        {"no place", "LJBASI2X", "postaime=''", "missing eracun kraj"},
        {"no postal number", "LJBASI2X", "postnast=NULL", "missing eracun postna"},
        {"no name", "LJBASI2X", "ime=''", "missing eracun firma"},
        {"12-character BIC", "LJBA SI2X 12", "", "wrong swift"},
    };
    // Data from older versions may name a country row that is gone.
    db->exec ("ALTER TABLE stranka DROP FOREIGN KEY stranka_ibfk_1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto id = addPartner ("Vinar", "SI56", c.swift, c.extra);
        try
        {
            // Building the object is enough to get the refusal; no XML has to be asked for. Should
            // it succeed, the next line reports the case, as a missing exception would otherwise
            // pass unnoticed.
            Izdajatelj (id, "II");
            ADD_FAILURE() << "built";
        }
        catch (const myexceptions::IzdajateljException& e)
        {
            EXPECT_STREQ (e.what(), c.thrown);
        }
    }
    // An id without a partner row has a text of its own, different from those for incomplete
    // partners.
    try
    {
        Izdajatelj (99999, "II");
        ADD_FAILURE() << "built";
    }
    catch (const myexceptions::IzdajateljException& e)
    {
        EXPECT_STREQ (e.what(), "cannot get narocnik/prejemnik");
    }
}

/** An invoice on premises PP1 and register B1 with the given columns set. */
class EslogHeader : public EslogTest
{
protected:
    // The premises and the register get the fixed ids 7 and 8, so a second call within one test
    // needs both tables emptied first. The columns are set by an UPDATE after the insert and
    // therefore override the defaults, including blagajna and fubprem. Returns the id of the new
    // invoice.
    int addInvoice (const std::string& columns = "")
    {
        db->exec ("INSERT INTO fubprem (id,oznakapp) VALUES (7,'PP1')");
        db->exec ("INSERT INTO blagajna (id,oznaka,prostor) VALUES (8,'B1',7)");
        const auto id = std::to_string (TestDocument (*db)
                                            .zaporedna (17)
                                            .blagajna (8)
                                            .fubprem (7)
                                            .datum ("2017-03-14")
                                            .datumopravila ("2017-03-10 08:30:00")
                                            .datumvalute ("2017-04-13")
                                            .insert());
        if (!columns.empty())
            db->exec ("UPDATE racun SET " + columns + " WHERE id=" + id);
        return std::stoi (id);
    }

    std::vector<std::unique_ptr<juce::XmlElement>> build (int racun) { return Glava (racun).releaseElements(); }
};

TEST_F (EslogHeader, writesTheNumberTheCodesAndTheDates)
{
    const auto elements = build (addInvoice());
    // Has to stop the test on a wrong count, because elements[2] is read further down.
    ASSERT_EQ (elements.size(), 6u);
    juce::StringArray texts;
    for (const auto& element : elements)
    {
        EXPECT_TRUE (matchesSchema (*element));
        texts.add (element->getTagName() + ":" + element->getAllSubText());
    }
    // getAllSubText joins the texts of the children without a gap: "PP1-B1-179OTHR" is the number
    // PP1-B1-17, ending in the sequence number 17, followed by the next fields. The place name is
    // taken from the element itself, so for Lokacije only the code 91 before it is checked. Dates
    // stored without a time come out at midnight, not at the noon formatDate gives a bare date.
    EXPECT_EQ (texts.joinIntoString ("|"),
               "GlavaRacuna:380PP1-B1-179OTHR|Valuta:2EUR|Lokacije:91" + textAt (*elements[2], "NazivLokacije")
                   + "|DatumiRacuna:1372017-03-14T00:00:00|DatumiRacuna:352017-03-10T08:30:00"
                     "|PlacilniPogoji:3132017-04-13T00:00:00");
}

TEST (EslogDate, aDateAloneIsNoonAndAnythingElseTheTimeOfWriting)
{
    EXPECT_EQ (Glava::formatDate ("2017-03-14"), "2017-03-14T12:00:00");
    EXPECT_EQ (Glava::formatDate ("2017-03-14 23:59:58"), "2017-03-14T23:59:58");
    // Neither an empty text, nor another date order, nor a date followed by an incomplete time is
    // taken over in part; each is replaced by the current time.
    for (const auto* text : {"", "14.3.2017", "2017-03-14 25"})
    {
        SCOPED_TRACE (text);
        // Opened before the call and closed after it, so the time written must lie between the
        // two. The T is turned into a blank before the comparison.
        ClockBracket writing;
        const auto written = Glava::formatDate (text);
        writing.close();
        EXPECT_TRUE (writing.contains (written.replaceCharacter ('T', ' ')));
    }
}

TEST_F (EslogHeader, anOrderNumberAddsItsReference)
{
    struct Case
    {
        const char* what;
        std::string columns;
        juce::String number, date; // date "now": the time of writing
    };
    const Case cases[] = {
        {"none", "", "-", "-"},
        {"with its date", "narocilnica='N-5',datumprejeto='2017-03-01'", "N-5", "2017-03-01T00:00:00"},
        {"without a date", "narocilnica='N-6',datumprejeto=NULL", "N-6", "now"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // addInvoice inserts the ids 7 and 8 anew in each round and would collide with the rows of
        // the round before.
        db->exec ("DELETE FROM fubprem");
        db->exec ("DELETE FROM blagajna");
        ClockBracket building;
        const auto elements = build (addInvoice (c.columns));
        building.close();
        // Six elements are always there, as the test of the codes and dates shows; the reference
        // is the seventh and stands last, so back() finds it.
        const bool has = elements.size() == 7;
        EXPECT_EQ (has, c.number != "-");
        if (!has)
            continue;
        const auto& reference = *elements.back();
        EXPECT_TRUE (matchesSchema (reference));
        EXPECT_EQ (reference.getStringAttribute ("VrstaDokumenta"), "ON");
        EXPECT_EQ (textAt (reference, "StevilkaDokumenta"), c.number);
        if (c.date != "now")
            EXPECT_EQ (textAt (reference, "DatumDokumenta"), c.date);
        else
            EXPECT_TRUE (building.contains (textAt (reference, "DatumDokumenta").replaceCharacter ('T', ' ')));
    }
}

TEST_F (EslogHeader, aDocumentWithoutPremisesOrRegisterIsRefused)
{
    struct Case
    {
        const char* what;
        std::string columns;
        const char* thrown;
    };
    // Premises that are not set and premises whose row does not exist (70, while addInvoice writes
    // only 7) end in the same text.
    const Case cases[] = {
        {"no premises", "fubprem=NULL", "cannot get bp for eracun"},
        {"unknown premises", "fubprem=70", "cannot get bp for eracun"},
        {"no register", "blagajna=NULL", "cannot get blagajna for eracun"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        db->exec ("DELETE FROM fubprem");
        db->exec ("DELETE FROM blagajna");
        const auto id = addInvoice (c.columns);
        try
        {
            build (id);
            ADD_FAILURE() << "built";
        }
        catch (const myexceptions::GlavaException& e)
        {
            EXPECT_STREQ (e.what(), c.thrown);
        }
    }
    try
    {
        build (99999);
        ADD_FAILURE() << "built";
    }
    catch (const myexceptions::GlavaException& e)
    {
        EXPECT_STREQ (e.what(), "cannot get racun for eracun");
    }
}

TEST (EslogCompanyText, namesTheContactsTheCompanyHas)
{
    myPrint::Company company;
    company.ime = "Klet";
    company.naslov = "Cesta 4";
    company.posta = "1000 Ljubljana";
    company.drzavaDolgo = "Slovenija";
    company.email = "klet@example.com";
    company.mobi = "041 1";
    // The telephone and the other contacts are left unset, and no label may appear for them; only
    // e-mail and mobile are expected.
    const Besedila blocks (company);
    ASSERT_NE (blocks.glava, nullptr);
    ASSERT_NE (blocks.noga, nullptr);
    EXPECT_TRUE (matchesSchema (*blocks.glava));
    EXPECT_TRUE (matchesSchema (*blocks.noga));
    const auto expected = "Klet Cesta 4 1000 Ljubljana Slovenija " + juce::translate ("stranka_email")
                          + ": klet@example.com " + juce::translate ("stranka_mobi") + ": 041 1";
    EXPECT_EQ (textAt (*blocks.glava, "Besedilo/Tekst1"), "GLAVA_TEKST");
    EXPECT_EQ (textAt (*blocks.glava, "Besedilo/Tekst2"), expected.substring (0, 70));
    EXPECT_EQ (textAt (*blocks.noga, "Besedilo/Tekst1"), "NOGA_TEKST");
    // The text built ends with a blank after the last contact, so one is added before cutting out
    // the second line, characters 70 to 139.
    EXPECT_EQ (textAt (*blocks.noga, "Besedilo/Tekst3"), (expected + " ").substring (70, 140));
}

TEST (EslogFormat, amountsFollowTheMoneyRuleAndUnitsAreComparedExactly)
{
    // 1.005 is stored as a double slightly below that value, and plain formatting to two places
    // would give 1.00; the money rule gives 1.01. A small negative such as -0.004 must lose its
    // sign and not become "-0.00".
    const std::pair<double, const char*> amounts[] = {{1.005, "1.01"}, {-0.004, "0.00"}, {13.45, "13.45"},
                                                      {-2.5, "-2.50"}, {0.0, "0.00"},    {1234567.891, "1234567.89"}};
    for (const auto& [value, written] : amounts)
        EXPECT_EQ (EslogFormat::znesek (value), written) << value;

    // Only the exact spelling finds its code: a capital L or a trailing blank makes a litre fall
    // back to PCE, as an unknown or empty unit does.
    const std::pair<const char*, const char*> units[] = {{"l", "LTR"},  {"kos", "PCE"},   {"kg", "KGM"}, {"L", "PCE"},
                                                         {"l ", "PCE"}, {"liter", "PCE"}, {"", "PCE"}};
    for (const auto& [enota, koda] : units)
        EXPECT_EQ (enotaMereKoda (enota), koda) << enota;
}
