/*
 * Builds e-invoice documents from invoices stored in a private database and compares the XML with
 * literal expected text. The usual path is that addInvoice stores the lines and returns the
 * record, ESlog::buildDocument turns it into XML, and the helpers at the top flatten that XML into
 * short strings. Where one kind of block is enough, Postavke, Povzetek or Zneski is run directly
 * instead of the whole document. Values reach the build by two ways: columns of the invoice row go
 * through addInvoice's second argument, while fields of the returned record are changed before the
 * build. matchesSchema runs beside the literal comparisons because a valid document can still
 * carry wrong amounts.
 */
#include "EslogDocumentFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/ESlog.h"
#include "fiscal/Postavke.h"
#include "fiscal/Povzetek.h"
#include "fiscal/Zneski.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDocument.h"
#include "ui/UiSettingKeys.h"

namespace
{
    /** The text at a path of child names, where "Name#2" is the second child
        of that name; "-" when it is missing. */
    juce::String at (const juce::XmlElement& element, const juce::String& path)
    {
        // Walks down one step at a time from the given element, whose own name is not part of the
        // path. A missing element gives "-" and an existing but empty one gives "", and the tests
        // rely on that difference.
        const auto* current = &element;
        for (const auto& step : juce::StringArray::fromTokens (path, "/", ""))
        {
            const auto name = step.upToFirstOccurrenceOf ("#", false, false);
            // The index counts down over the children of that name: for "ZneskiDavkov#2" the first
            // match lowers it to 1 and the second to 0, which is the hit. A step without "#"
            // starts at 1 and so takes the first match.
            int index = step.contains ("#") ? step.fromFirstOccurrenceOf ("#", false, false).getIntValue() : 1;
            const juce::XmlElement* found = nullptr;
            for (auto* child : current->getChildWithTagNameIterator (name))
                if (--index == 0)
                {
                    found = child;
                    break;
                }
            // Moves down and tests in one go, so that the next step does not search below a null
            // pointer.
            if ((current = found) == nullptr)
                return "-";
        }
        // This collects the text of the whole subtree, so a path may end at a container, as
        // "Besedilo" does for the footer, or be used just to see whether a block exists.
        return current->getAllSubText();
    }

    std::vector<const juce::XmlElement*> childrenNamed (const juce::XmlElement& element, const juce::String& name)
    {
        // The pointers are borrowed from the element's tree, so the document must outlive the
        // returned vector.
        std::vector<const juce::XmlElement*> found;
        for (auto* child : element.getChildWithTagNameIterator (name))
            found.push_back (child);
        return found;
    }

    /** The amount summaries as "code:amount" in document order. */
    juce::String amountSummaries (const juce::XmlElement& racun)
    {
        // Joining the blocks in document order makes one comparison fail on a missing, additional
        // or swapped block as well as on a wrong amount.
        juce::StringArray texts;
        for (const auto* block : childrenNamed (racun, "PovzetekZneskovRacuna"))
            texts.add (at (*block, "ZneskiRacuna/VrstaZneska") + ":" + at (*block, "ZneskiRacuna/ZnesekRacuna"));
        return texts.joinIntoString (" ");
    }

    /** The tax summaries as "rate:base:vat". */
    juce::String taxSummaries (const std::vector<const juce::XmlElement*>& blocks)
    {
        // Base and VAT are told apart by position alone: the first ZneskiDavkov of a block is read
        // as the base, the second as the VAT.
        juce::StringArray texts;
        for (const auto* block : blocks)
            texts.add (at (*block, "DavkiRacuna/OdstotekDavka") + ":" + at (*block, "ZneskiDavkov#1/ZnesekDavka") + ":"
                       + at (*block, "ZneskiDavkov#2/ZnesekDavka"));
        return texts.joinIntoString (" ");
    }

    juce::String letters (int length)
    {
        // The alphabet repeats after 26 letters, so a text cut at 35 goes on with "j" (35 % 26 =
        // 9). A cut that is off by one therefore shows up as different text.
        juce::String text;
        for (int i = 0; i < length; ++i)
            text << juce::String::charToString ((juce::juce_wchar) ('a' + i % 26));
        return text;
    }

    const juce::XmlElement& racunOf (const juce::XmlElement& document)
    {
        // The fallback is static because a reference to it is returned. With it a document without
        // a Racun leads to failed comparisons ("-" at each path) and not to a null dereference.
        static const juce::XmlElement none ("none");
        const auto* racun = document.getChildByName ("Racun");
        return racun != nullptr ? *racun : none;
    }
} // namespace

TEST_F (EslogDocumentTest, theDocumentHasItsOutlineTheNumberAndTheTotalsOfItsLines)
{
    // Worked by hand: 3 x 1.15 = 3.45, whose 22 % is 0.759 and rounds to 0.76; 1 x 10.00 has 0.95
    // at 9.5 %. That makes 13.45 net, 1.71 VAT and 15.16 together.
    auto podatki = addInvoice ({{"3", "1.15", "0", 7, "kos", "Cvicek"}, {"1", "10.00", "0", 3, "l", "Teran"}});
    podatki.finalVat[0] = vatRow ("22.00", "3.45", "0.76");
    podatki.finalVat[1] = vatRow ("9.50", "10.00", "0.95");

    const auto document = ESlog::buildDocument (podatki);
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (matchesSchema (*document));
    EXPECT_EQ (document->getTagName(), "IzdaniRacunEnostavni");
    // The attributes are read by index below, so their order is part of what is expected. Of the
    // schema location just the ending is fixed.
    ASSERT_EQ (document->getNumAttributes(), 2);
    EXPECT_EQ (document->getAttributeName (0), "xmlns:xsi");
    EXPECT_EQ (document->getAttributeValue (0), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ (document->getAttributeName (1), "xsi:noNamespaceSchemaLocation");
    EXPECT_TRUE (document->getAttributeValue (1).endsWith (".xsd"));
    ASSERT_EQ (document->getNumChildElements(), 1);

    const auto& racun = racunOf (*document);
    EXPECT_EQ (racun.getStringAttribute ("Id"), "data");
    // The outline fixes the sequence of the blocks and their counts: two lines give two
    // PostavkeRacuna, and their two rates give two PovzetekDavkovRacuna.
    EXPECT_EQ (childOutline (racun), "GlavaRacuna Valuta Lokacije DatumiRacuna*2 PlacilniPogoji PoljubnoBesedilo*3 "
                                     "PodatkiPodjetja*3 PostavkeRacuna*2 PovzetekDavkovRacuna*2 "
                                     "PovzetekZneskovRacuna*7");
    EXPECT_EQ (at (racun, "GlavaRacuna/StevilkaRacuna"), "PP1-B1-17");
    EXPECT_EQ (at (racun, "Lokacije/NazivLokacije"), "Ljubljana");

    juce::StringArray parties;
    for (const auto* party : childrenNamed (racun, "PodatkiPodjetja"))
        parties.add (at (*party, "NazivNaslovPodjetja/VrstaPartnerja") + " "
                     + at (*party, "NazivNaslovPodjetja/NazivPartnerja/NazivPartnerja1"));
    EXPECT_EQ (parties.joinIntoString ("|"), "II Klet Mostrel|IV Kupec d.o.o.|BY Prejemnik s.p.");

    const auto lines = childrenNamed (racun, "PostavkeRacuna");
    // An assertion that ends the test is needed here, because lines[0] and lines[1] are read
    // without a further check.
    ASSERT_EQ (lines.size(), 2u);
    const auto& first = *lines[0];
    EXPECT_EQ (at (first, "Postavka/StevilkaVrstice"), "1");
    EXPECT_EQ (at (first, "OpisiArtiklov/OpisArtikla/OpisArtikla1"), "Cvicek");
    // The first amount of a line is its net, 3.45, and the second includes the VAT: 3.45 + 0.76 =
    // 4.21.
    EXPECT_EQ (at (first, "ZneskiPostavke#1/VrstaZneskaPostavke") + ":" + at (first, "ZneskiPostavke#1/ZnesekPostavke"),
               "203:3.45");
    EXPECT_EQ (at (first, "ZneskiPostavke#2/VrstaZneskaPostavke") + ":" + at (first, "ZneskiPostavke#2/ZnesekPostavke"),
               "38:4.21");
    EXPECT_EQ (at (first, "CenaPostavke/Cena"), "1.15");
    EXPECT_EQ (at (first, "DavkiPostavke/DavkiNaPostavki/OdstotekDavkaPostavke"), "22.00");
    EXPECT_EQ (at (first, "DavkiPostavke/ZneskiDavkovPostavke#1/Znesek"), "3.45");
    EXPECT_EQ (at (first, "DavkiPostavke/ZneskiDavkovPostavke#2/VrstaZneskaDavkaPostavke") + ":"
                   + at (first, "DavkiPostavke/ZneskiDavkovPostavke#2/Znesek"),
               "124:0.76");
    EXPECT_EQ (at (*lines[1], "Postavka/StevilkaVrstice"), "2");
    EXPECT_EQ (at (*lines[1], "OpisiArtiklov/OpisArtikla/OpisArtikla1"), "Teran");
    EXPECT_EQ (at (*lines[1], "KolicinaArtikla/EnotaMere"), "LTR");

    EXPECT_EQ (taxSummaries (childrenNamed (racun, "PovzetekDavkovRacuna")), "22.00:3.45:0.76 9.50:10.00:0.95");
    // With nothing prepaid, codes 9 and 86 both hold 15.16. Codes 79 and 125 both hold the net of
    // 13.45, and 176 holds the VAT, 0.76 + 0.95.
    EXPECT_EQ (amountSummaries (racun), "9:15.16 53:0.00 79:13.45 86:15.16 113:0.00 125:13.45 176:1.71");
}

TEST_F (EslogDocumentTest, linesComeInTheOrderOfTheirIds)
{
    const auto podatki = addInvoice ({{"1", "1", "0", 7, "kos", "Prva"}, {"1", "2", "0", 7, "kos", "Druga"}});
    // A line edited later moves to the end of the storage order on some engines; its id keeps its place.
    db->exec ("UPDATE postavka SET opis='Prva popravljena' WHERE opis='Prva'");
    // This line is added straight to the database after the record was made, so it can appear
    // below only if Postavke reads the lines by the invoice's id and not from the record.
    TestDocument::Line (*db, podatki.racun)
        .tip (5)
        .artikel (1)
        .ident ("A-3")
        .opis ("Tretja")
        .kolicina ("1")
        .cena ("3")
        .ddv (7)
        .insert();
    Postavke postavke (podatki.racun, 0.0);
    juce::StringArray seen;
    for (const auto& line : postavke.releaseElements())
        seen.add (at (*line, "Postavka/StevilkaVrstice") + " " + at (*line, "OpisiArtiklov/OpisArtikla/OpisArtikla1"));
    // The numbers must follow the order of the lines, and the rewritten first line must still be
    // number 1.
    EXPECT_EQ (seen.joinIntoString ("|"), "1 Prva popravljena|2 Druga|3 Tretja");
}

TEST_F (EslogDocumentTest, theTextBlocksFollowTheNotesAndTheSettings)
{
    struct Case
    {
        const char* what;
        juce::String opombe, fiksna, uporabnik, drugo;
        juce::String labels, clerk;
    };
    // Three labels are expected in every case, even with nothing set. DAVCNI_TEKST joins them when
    // there are notes and DODATNI_TEKST when there is a fixed note, both ahead of the others.
    const Case cases[] = {
        {"nothing set", "", "", "", "", "FAKTURIST GLAVA_TEKST NOGA_TEKST", ""},
        {"notes and fixed note", juce::String::fromUTF8 ("Pla\xc4\x8dilo v 8 dneh"), "Hvala za nakup", "Ana Novak", "",
         "DAVCNI_TEKST DODATNI_TEKST FAKTURIST GLAVA_TEKST NOGA_TEKST", "Ana Novak"},
        {"fixed note only", "", "Hvala", "", "", "DODATNI_TEKST FAKTURIST GLAVA_TEKST NOGA_TEKST", ""},
        {"notes of 100 characters", letters (100), "", "", "", "DAVCNI_TEKST FAKTURIST GLAVA_TEKST NOGA_TEKST", ""},
        {"footer with b_drugo", "", "", "", "TRR SI56", "FAKTURIST GLAVA_TEKST NOGA_TEKST", ""},
    };
    auto& settings = SettingsStore::current();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The three settings are written in each round, empty ones too, because the store outlives
        // the round and a value from the case before would otherwise leak into this one.
        settings.setValue (InvoiceSettingKeys::bFiksnaOpomba, c.fiksna);
        settings.setValue (CellarSettingKeys::uporabnik, c.uporabnik);
        settings.setValue (UiSettingKeys::bDrugo, c.drugo);
        auto podatki = addInvoice ({{"1", "10", "0", 7}});
        // The notes are set on the record after the invoice was stored, so the build has to take
        // them from there.
        podatki.opombe = c.opombe;
        const auto document = ESlog::buildDocument (podatki);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (matchesSchema (*document));

        juce::StringArray labels;
        for (const auto* block : childrenNamed (racunOf (*document), "PoljubnoBesedilo"))
        {
            const auto label = at (*block, "Besedilo/Tekst1");
            labels.add (label);
            if (label == "FAKTURIST")
            {
                EXPECT_EQ (at (*block, "Besedilo/Tekst2"), c.clerk);
            }
            if (label == "DAVCNI_TEKST")
            {
                EXPECT_EQ (at (*block, "VrstaBesedila"), "TXD");
                // Notes are split after 70 characters: 100 letters give 70 in Tekst2 and 30 in
                // Tekst3, while a short note has no Tekst3 at all. The count is of characters and
                // not of UTF-8 bytes, which matters for the note with a Slovene letter.
                EXPECT_EQ (at (*block, "Besedilo/Tekst2"), c.opombe.substring (0, 70));
                EXPECT_EQ (at (*block, "Besedilo/Tekst3"), c.opombe.length() > 70 ? c.opombe.substring (70) : "-");
            }
            if (label == "DODATNI_TEKST")
            {
                EXPECT_EQ (at (*block, "Besedilo/Tekst2"), c.fiksna);
            }
            if (label == "NOGA_TEKST")
            {
                // The footer ends with a blank and the setting's text. With an empty setting the
                // blank must still be there, since the expected ending is then " " alone.
                EXPECT_TRUE (at (*block, "Besedilo").endsWith (" " + c.drugo)) << at (*block, "Besedilo");
            }
        }
        // The checks inside the loop run just for blocks that exist, so this comparison is what
        // catches a missing one.
        EXPECT_EQ (labels.joinIntoString (" "), c.labels);
    }
}

TEST_F (EslogDocumentTest, aLineCarriesItsAmountsDiscountDescriptionAndUnit)
{
    struct Case
    {
        const char* what;
        Line line;
        std::string columns; // of the invoice row
        // Pairs of a path below the line's block and the text expected there. Paths that are not
        // listed go unchecked, so a case names what it is about and nothing more.
        std::vector<std::pair<const char*, juce::String>> expected;
    };
    // Descriptions are cut into pieces of 35: 50 letters give 35 and 15, 80 give 35 and 35 with
    // the last 10 dropped, and exactly 35 leave no second piece. Units are matched exactly,
    // including case and blanks: "l" becomes LTR and "kg" KGM, but "L", "l " and "liter" end up as
    // PCE like "kos".
    const auto name50 = letters (50), name80 = letters (80);
    // Line and document discounts compound: 20.00 x 0.90 x 0.95 = 17.10, so the one discount
    // written is 14.5 % or 2.90, not 15 %. A credit line keeps its reduced amount, -18.00, but has
    // no discount element. A price of 1.005 must become 1.01, with the half rounded up. VAT of
    // 0.759 gives 0.76 and so a gross of 4.21. "NULL" as a line's discount stores no value, and
    // the document's 10 % must still apply.
    const Case cases[] = {
        {"line discount 10 %",
         {"2", "10.00", "10", 7},
         "",
         {{"ZneskiPostavke#1/ZnesekPostavke", "18.00"},
          {"ZneskiPostavke#2/ZnesekPostavke", "21.96"},
          {"DavkiPostavke/ZneskiDavkovPostavke#1/Znesek", "18.00"},
          {"DavkiPostavke/ZneskiDavkovPostavke#2/Znesek", "3.96"},
          {"OdstotkiPostavk/Identifikator", "A"},
          {"OdstotkiPostavk/OdstotekPostavke", "10"},
          {"OdstotkiPostavk/ZnesekOdstotka", "2.00"},
          {"OdstotkiPostavk#2", "-"}}},
        {"no discount", {"2", "10.00", "0", 7}, "", {{"OdstotkiPostavk", "-"}}},
        {"credit line with a discount",
         {"-2", "10.00", "10", 7},
         "",
         {{"ZneskiPostavke#1/ZnesekPostavke", "-18.00"},
          {"ZneskiPostavke#2/ZnesekPostavke", "-21.96"},
          {"KolicinaArtikla/Kolicina", "-2"},
          {"OdstotkiPostavk", "-"}}},
        {"document discount 10 %",
         {"2", "10.00", "0", 7},
         "popust=10",
         {{"ZneskiPostavke#1/ZnesekPostavke", "18.00"},
          {"OdstotkiPostavk/OdstotekPostavke", "10"},
          {"OdstotkiPostavk/ZnesekOdstotka", "2.00"}}},
        {"document discount on a line stored without one",
         {"2", "10.00", "NULL", 7},
         "popust=10",
         {{"OdstotkiPostavk/OdstotekPostavke", "10"}, {"OdstotkiPostavk/ZnesekOdstotka", "2.00"}}},
        {"line 10 % and document 5 %",
         {"2", "10.00", "10", 7},
         "popust=5",
         {{"ZneskiPostavke#1/ZnesekPostavke", "17.10"},
          {"OdstotkiPostavk/OdstotekPostavke", "14.5"},
          {"OdstotkiPostavk/ZnesekOdstotka", "2.90"}}},
        {"price 1.005 by the money rule",
         {"1", "1.005", "0", 7},
         "",
         {{"CenaPostavke/Cena", "1.01"}, {"ZneskiPostavke#1/ZnesekPostavke", "1.01"}}},
        {"VAT 0.759 rounds once",
         {"3", "1.15", "0", 7},
         "",
         {{"DavkiPostavke/ZneskiDavkovPostavke#2/Znesek", "0.76"}, {"ZneskiPostavke#2/ZnesekPostavke", "4.21"}}},
        {"no VAT code",
         {"1", "10.00", "0", 0},
         "",
         {{"DavkiPostavke/DavkiNaPostavki/OdstotekDavkaPostavke", ""},
          {"DavkiPostavke/ZneskiDavkovPostavke#2/Znesek", "0.00"},
          {"ZneskiPostavke#2/ZnesekPostavke", "10.00"}}},
        {"description of 50",
         {"1", "1", "0", 7, "kos", name50.toStdString()},
         "",
         {{"OpisiArtiklov/OpisArtikla/OpisArtikla1", name50.substring (0, 35)},
          {"OpisiArtiklov/OpisArtikla/OpisArtikla2", name50.substring (35)}}},
        {"description of 80",
         {"1", "1", "0", 7, "kos", name80.toStdString()},
         "",
         {{"OpisiArtiklov/OpisArtikla/OpisArtikla1", name80.substring (0, 35)},
          {"OpisiArtiklov/OpisArtikla/OpisArtikla2", name80.substring (35, 70)}}},
        {"description of 35",
         {"1", "1", "0", 7, "kos", letters (35).toStdString()},
         "",
         {{"OpisiArtiklov/OpisArtikla/OpisArtikla2", "-"}}},
        {"unit l", {"1", "1", "0", 7, "l"}, "", {{"KolicinaArtikla/EnotaMere", "LTR"}}},
        {"unit kg", {"1", "1", "0", 7, "kg"}, "", {{"KolicinaArtikla/EnotaMere", "KGM"}}},
        {"unit kos", {"1", "1", "0", 7, "kos"}, "", {{"KolicinaArtikla/EnotaMere", "PCE"}}},
        {"unit L", {"1", "1", "0", 7, "L"}, "", {{"KolicinaArtikla/EnotaMere", "PCE"}}},
        {"unit with a blank", {"1", "1", "0", 7, "l "}, "", {{"KolicinaArtikla/EnotaMere", "PCE"}}},
        {"unit liter", {"1", "1", "0", 7, "liter"}, "", {{"KolicinaArtikla/EnotaMere", "PCE"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto podatki = addInvoice ({c.line}, c.columns);
        Postavke postavke (podatki.racun, 0.0);
        const auto lines = postavke.releaseElements();
        // Each case stores a single line, and lines[0] is read right after this.
        ASSERT_EQ (lines.size(), 1u);
        // The block is validated by itself, with the line element as the root of the file.
        EXPECT_TRUE (matchesSchema (*lines[0]));
        // An expected "" asks for an element that is present but empty, as the rate of a line
        // without a VAT code is; "-" asks that it be absent.
        for (const auto& [path, text] : c.expected)
            EXPECT_EQ (at (*lines[0], path), text) << path;
    }
}

TEST_F (EslogDocumentTest, theTotalsAreTheDocumentsOwnByItsVatMethod)
{
    struct Case
    {
        int metoda;
        double predplacilo;
        juce::String amounts, taxes;
    };
    // The lines of a hand-computed document: 21.65 at 22 % and 62.15 at 9.5 %.
    // Method 1 rounds only the document's VAT (4.763 + 5.90425 = 10.66725 to
    // 10.67): the cent its rates' own roundings (4.76, 5.90) leave short goes
    // to 9.5 %, whose rounding lost the most, so the summaries add up to it.
    const std::vector<Line> lines = {
        {"1", "4.35", "0", 7}, {"2", "8.65", "0", 7}, {"5", "7.45", "0", 3}, {"6", "4.15", "0", 3}};
    // Method 0 rounds the VAT of each line: 0.96 + 3.81 = 4.77 and 3.54 + 2.37 = 5.91, together
    // 10.68. Method 2 rounds once per rate: 4.763 to 4.76 and 5.90425 to 5.90, together 10.66.
    // Method 7 is expected to give the same as method 0. A prepayment of 5.00 appears under 113
    // and lowers code 9 from 94.47 to 89.47, while code 86, the net and the VAT stay as they are.
    const Case cases[] = {
        {0, 0.0, "9:94.48 53:0.00 79:83.80 86:94.48 113:0.00 125:83.80 176:10.68", "22.00:21.65:4.77 9.50:62.15:5.91"},
        {2, 0.0, "9:94.46 53:0.00 79:83.80 86:94.46 113:0.00 125:83.80 176:10.66", "22.00:21.65:4.76 9.50:62.15:5.90"},
        {1, 0.0, "9:94.47 53:0.00 79:83.80 86:94.47 113:0.00 125:83.80 176:10.67", "22.00:21.65:4.76 9.50:62.15:5.91"},
        {1, 5.0, "9:89.47 53:0.00 79:83.80 86:94.47 113:5.00 125:83.80 176:10.67", "22.00:21.65:4.76 9.50:62.15:5.91"},
        {7, 0.0, "9:94.48 53:0.00 79:83.80 86:94.48 113:0.00 125:83.80 176:10.68", "22.00:21.65:4.77 9.50:62.15:5.91"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("method " + std::to_string (c.metoda) + " prepaid " + std::to_string (c.predplacilo));
        // The method is a column of the stored invoice, whereas the prepayment is set on the
        // record.
        auto podatki = addInvoice (lines, "metoda=" + std::to_string (c.metoda));
        podatki.predplacilo = c.predplacilo;
        const auto document = ESlog::buildDocument (podatki);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (matchesSchema (*document));
        const auto& racun = racunOf (*document);
        EXPECT_EQ (amountSummaries (racun), c.amounts);
        EXPECT_EQ (taxSummaries (childrenNamed (racun, "PovzetekDavkovRacuna")), c.taxes);
    }
}

// Every rate the lines carry has its summary, 0 % too (the exempt and the
// reverse-charge lines in one, as the file names no kind), and a credit
// note's are the invoice's negated: the summaries add up to the net (125)
// and the VAT (176) of the document.
TEST_F (EslogDocumentTest, everyRateOfTheLinesHasItsSummaryAndTheyAddUpToTheTotals)
{
    // Two rates of 0 %, as the exempt and the reverse-charge ones are.
    const auto zeroRates = juce::StringArray::fromTokens (
        db->value ("SELECT GROUP_CONCAT(id ORDER BY id) FROM ddv WHERE stopnja=0"), ",", "");
    // Guards the two reads below. The ids arrive as one comma-separated text, sorted so that the
    // same two are picked on each run.
    ASSERT_GE (zeroRates.size(), 2) << zeroRates.joinIntoString (",");
    const int exempt = zeroRates[0].getIntValue(), reverseCharge = zeroRates[1].getIntValue();

    struct Case
    {
        const char* what;
        // The sign is put in front of the quantity's text, so "-" turns "5" into "-5" and the
        // price stays positive.
        const char* sign;
        int metoda;
        juce::String totals, taxes;
    };
    const Case cases[] = {
        {"invoice, method 1", "", 1, "125:103.80 176:10.67", "22.00:21.65:4.76 9.50:62.15:5.91 0.00:20.00:0.00"},
        {"credit note, method 1", "-", 1, "125:-103.80 176:-10.67",
         "22.00:-21.65:-4.76 9.50:-62.15:-5.91 0.00:-20.00:0.00"},
        {"invoice, method 0", "", 0, "125:103.80 176:10.68", "22.00:21.65:4.77 9.50:62.15:5.91 0.00:20.00:0.00"},
        {"credit note, method 2", "-", 2, "125:-103.80 176:-10.66",
         "22.00:-21.65:-4.76 9.50:-62.15:-5.90 0.00:-20.00:0.00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::string s = c.sign;
        // The rates are mixed on purpose of grouping: lines of one rate are not neighbours, yet
        // each rate must come out once. The bases are 4.35 + 17.30 = 21.65, 37.25 + 24.90 = 62.15,
        // and 10 + 10 = 20.00 for the two ids of 0 % together. A credit note also gets tip=2 on
        // its row.
        auto podatki = addInvoice ({{s + "1", "4.35", "0", 7},
                                    {s + "5", "7.45", "0", 3},
                                    {s + "2", "8.65", "0", 7},
                                    {s + "1", "10", "0", exempt},
                                    {s + "6", "4.15", "0", 3},
                                    {s + "2", "5", "0", reverseCharge}},
                                   "metoda=" + std::to_string (c.metoda) + (s.empty() ? "" : ", tip=2"));
        const auto document = ESlog::buildDocument (podatki);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (matchesSchema (*document));
        const auto& racun = racunOf (*document);
        const auto amounts = juce::StringArray::fromTokens (amountSummaries (racun), " ", "");
        // The sixth and seventh amounts are codes 125 and 176, by the fixed order of the seven
        // blocks. A shorter list does not crash here, as a JUCE StringArray returns an empty
        // string beyond its end.
        EXPECT_EQ (amounts[5] + " " + amounts[6], c.totals);
        const auto summaries = taxSummaries (childrenNamed (racun, "PovzetekDavkovRacuna"));
        EXPECT_EQ (summaries, c.taxes);

        // Adds up the figures as written in the document, for instance 21.65 + 62.15 + 20.00 =
        // 103.80 and 4.76 + 5.91 + 0.00 = 10.67. Decimal keeps the sums exact, so a cent lost
        // between the summaries and the totals cannot hide in binary rounding.
        Decimal net, vat;
        for (const auto& row : juce::StringArray::fromTokens (summaries, " ", ""))
        {
            const auto parts = juce::StringArray::fromTokens (row, ":", "");
            net += Decimal::fromText (parts[1]);
            vat += Decimal::fromText (parts[2]);
        }
        EXPECT_EQ ("125:" + net.toString2() + " 176:" + vat.toString2(), c.totals);
    }
}

TEST_F (EslogDocumentTest, aDocumentOfMoreVatPercentagesThanTheSummariesHoldIsRefusedNamingThem)
{
    // 22 %, 9.5 %, the exempt 0 % and the flat rate of 8 %: three fit, the fourth does not.
    const auto three =
        ESlog::buildDocument (addInvoice ({{"1", "10", "0", 7}, {"1", "10", "0", 3}, {"1", "10", "0", 12}}));
    ASSERT_NE (three, nullptr);
    EXPECT_TRUE (matchesSchema (*three));
    EXPECT_EQ (childrenNamed (racunOf (*three), "PovzetekDavkovRacuna").size(), 3u);

    // The record is made outside the try block, so that only an exception from the build can count
    // as the refusal.
    const auto four =
        addInvoice ({{"1", "10", "0", 7}, {"1", "10", "0", 3}, {"1", "10", "0", 12}, {"1", "10", "0", 4}});
    juce::String refused;
    try
    {
        const auto document = ESlog::buildDocument (four);
        // Reached only when the build did not throw. The schema's verdict is added to tell a limit
        // that was not applied from a document that turned out valid after all.
        ADD_FAILURE() << "a document the schema refuses: "
                      << (matchesSchema (*document) ? juce::String ("valid") : juce::String ("invalid"));
    }
    catch (const myexceptions::ERacunException& e)
    {
        refused = juce::String::fromUTF8 (e.what());
    }
    // The expected text is filled from the translated template: the limit of 3, then the
    // percentages in the order of the lines, which is why 0.00 % comes before 8.00 %. If nothing
    // was thrown, refused is still empty and this fails too.
    EXPECT_EQ (
        refused,
        TRANS ("eracun prevec stopenj DDV").replace ("%d", "3").replace ("%s", "22.00 %, 9.50 %, 0.00 %, 8.00 %"));
}

TEST (EslogTaxSummaries, aDocumentWithoutLinesGetsOneSummaryOverItsNet)
{
    // No database is needed, as Povzetek works from the totals alone. Without lines there is no
    // rate to group by, so the whole net of 83.80 is expected under 0.00 with no VAT.
    SkupniZneski zneski;
    zneski.osnova = Decimal::fromText ("83.80");
    const auto elements = Povzetek (zneski).releaseElements();
    ASSERT_EQ (elements.size(), 1u);
    EXPECT_TRUE (matchesSchema (*elements[0]));
    EXPECT_EQ (taxSummaries ({elements[0].get()}), "0.00:83.80:0.00");
}

TEST (EslogAmountSummaries, onlyTheAmountDueCarriesThePaymentReference)
{
    for (const juce::String sklic : {"SI00 2017-17", ""})
    {
        SCOPED_TRACE (sklic);
        // The amount due under code 9 is 15.16 - 5.00 = 10.16, while code 86 keeps the full 15.16.
        // Amounts left unset must be written as 0.00 and not left out.
        SkupniZneski zneski;
        zneski.skupaj = Decimal::fromText ("15.16");
        zneski.predplacilo = Decimal::fromText ("5");
        zneski.sklic = sklic;
        const auto elements = Zneski (zneski).releaseElements();
        ASSERT_EQ (elements.size(), 7u);
        juce::StringArray seen;
        for (const auto& element : elements)
        {
            EXPECT_TRUE (matchesSchema (*element));
            EXPECT_EQ (at (*element, "SklicZaPlacilo/SklicPlacila"), "PQ");
            seen.add (at (*element, "ZneskiRacuna/VrstaZneska") + ":" + at (*element, "ZneskiRacuna/ZnesekRacuna") + ":"
                      + at (*element, "SklicZaPlacilo/StevilkaSklica"));
        }
        // With an empty reference, code 9 still has its StevilkaSklica element, just without text.
        // The other six have none, hence their "-".
        EXPECT_EQ (seen.joinIntoString (" "),
                   "9:10.16:" + sklic + " 53:0.00:- 79:0.00:- 86:15.16:- 113:5.00:- 125:0.00:- 176:0.00:-");
    }
}

TEST_F (EslogDocumentTest, aBlockThatCannotBeBuiltStopsTheDocument)
{
    struct Case
    {
        const char* what;
        std::vector<Line> lines;
        std::string columns, partner;
        const char* cause;
    };
    // Each case takes away one thing that the build needs, through the lines, the invoice row or
    // the buyer's row. The cause is a translation key, looked up when the log is searched.
    const Case cases[] = {
        {"no lines", {}, "", "", "cannot get postavke for eracun"},
        {"no premises", {{"1", "1"}}, "fubprem=NULL", "", "cannot get bp for eracun"},
        {"buyer without an account", {{"1", "1"}}, "", "iban=NULL", "missing IBAN"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto podatki = addInvoice (c.lines, c.columns);
        if (!c.partner.empty())
            db->exec ("UPDATE stranka SET " + c.partner + " WHERE id=" + std::to_string (buyer));
        // Started after the invoice is stored, so that the messages searched below come from the
        // build.
        LogCapture log;
        try
        {
            ESlog::buildDocument (podatki);
            ADD_FAILURE() << "built";
        }
        catch (const myexceptions::ERacunException& e)
        {
            // The exception has the same general text whatever went wrong; the particular cause is
            // looked for in the log.
            EXPECT_STREQ (e.what(), "Cannot create ESlog!");
            // The handler catches by reference, which keeps the object's real type, so the cast
            // would reveal an ESlogException. The failure has to surface as an exception of
            // another type.
            EXPECT_EQ (dynamic_cast<const myexceptions::ESlogException*> (&e), nullptr);
            bool logged = false;
            // The method's error marker and the translated cause must stand in the same line;
            // finding them in two separate lines does not count.
            for (const auto& line : log.getLines())
                logged =
                    logged
                    || (line.contains ("<ESlog::buildDocument> ERROR:") && line.contains (juce::translate (c.cause)));
            EXPECT_TRUE (logged) << log.getText();
        }
        // The buyer is shared by the rounds, so it needs an account again before another case
        // runs. The newest account in the table is used, as the cases depend on there being one
        // and not on which it is.
        if (!c.partner.empty())
            db->exec ("UPDATE stranka SET iban=(SELECT MAX(id) FROM iban) WHERE id=" + std::to_string (buyer));
    }
}
