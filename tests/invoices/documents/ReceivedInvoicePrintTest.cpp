/*
 * Prints received invoices of one supplier to a preview file and checks where each part of the
 * page landed and which texts it holds. A test stores a document and its lines in the test
 * database, opens the invoice window on it and prints. The fixture's trace of that print is then
 * cut into placed blocks, which the tests look up by checkpoint number. The trace is shared
 * between prints, so it has to be cleared before a new one, and the block pointers stay valid only
 * while the vector they point into is kept unchanged.
 */
#include "tests/invoices/PrintFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "data/values/DocumentChoices.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/PRacun.h"
#include "invoices/PregledRacuniDDV.h"
#include "ui/printdialog/PrintDialog.h"

namespace
{
    // Checkpoint numbers under which the blocks of the page are found in the trace. Their order
    // counts as well: the page-break test takes every checkpoint from totals upwards as belonging
    // after the table, so vat, notes and issuedBy must stay above totals, and partners, title and
    // details below it.
    enum Block
    {
        partners = 277,
        title = 345,
        details = 403,
        totals = 486,
        vat = 501,
        notes = 523,
        issuedBy = 550
    };

    // Re-declares the members the tests read or edit as public and inherits the constructors, so a
    // test drives the real window without further code in between.
    class Printed : public PRacun
    {
    public:
        using PRacun::besedilo;
        using PRacun::finalText;
        using PRacun::kupecValue;
        using PRacun::PRacun;
    };

    // Compares only the beginning, for texts whose tail varies or is not checked, such as the
    // payment method or the invoice state. An empty array gives false, and an empty start matches
    // the first text there is.
    bool anyStartsWith (const juce::StringArray& texts, const juce::String& start)
    {
        for (const auto& t : texts)
            if (t.startsWith (start))
                return true;
        return false;
    }
} // namespace

/** Received invoices of supplier 30 printed to preview files. */
class ReceivedInvoicePrint : public PrintTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the partner below is inserted through its database.
        // Supplier 30 has to exist before received() refers to it.
        PrintTest::SetUp();
        TestPartner (db, "Steklarna Rogaska")
            .id (30)
            .ulica ("Steklarska 1")
            .drzava (185)
            .davcna ("55554444")
            .tipdavka (1)
            .tipstranke (4)
            .active()
            .insert();
        // The user name the issuing block is expected to print at the foot of the invoice.
        SettingsStore::current().setValue (CellarSettingKeys::uporabnik, "Ana Novak");
    }

    /** An issued received invoice of supplier 30 paid by transfer, without lines. */
    int received (int tip, const std::string& popust = "0", int metoda = 1, const std::string& narocilnica = "")
    {
        return addDocument (
            tip, 4, 30, 2024,
            ", kupecracun, nacinplacila, nacindostave, datum, datumopravila, datumvalute, datumprejeto, "
            "metoda, popust, narocilnica, dobavnica",
            ", 30, 2, 5, '2024-03-04', '2024-03-01', '2024-04-03', '2024-03-06', " + std::to_string (metoda) + ", "
                + popust + ", '" + narocilnica + "', 'DOB-7'");
    }

    // The prefix carries the document type and must equal the one the print dialog uses for that
    // type, which the last test of this fixture checks. With preview on, the result can be read
    // back from the preview file.
    static MostrelPrintSettings receivedOptions (int tip, int deliveryNotes = 0)
    {
        MostrelPrintSettings s;
        s.setDefaults ("PrintDialogRacun:tip" + juce::String (tip));
        s.setValue ("preview", true);
        s.setValue ("printname", "racun");
        s.setValue ("ncopies", 1);
        s.setValue ("dobavnica", deliveryNotes);
        return s;
    }

    std::vector<PagedPrint::Placed> printed (Printed& window, int deliveryNotes = 0)
    {
        // Without this, passes() would still hold the passes of an earlier print, and drawing[0]
        // below would be the wrong one.
        clearTrace();
        auto settings = receivedOptions (window.getRacun().tip, deliveryNotes);
        // EXPECT and not ASSERT, because the fatal macros need a function that returns void. After
        // a failed print the caller gets an empty vector if nothing was drawn, and its own null
        // checks end the test.
        EXPECT_TRUE (window.printAction (settings)) << window.getErrorMessage();
        const auto drawing = passes (true);
        return drawing.empty() ? std::vector<PagedPrint::Placed>() : passBlocks (drawing[0]);
    }
};

TEST_F (ReceivedInvoicePrint, theTotalsAreTheFormsAmountsBesideTheirVatBreakdown)
{
    struct Rate
    {
        double stopnja, osnova, znesek;
    };
    // One discount with the texts expected in the totals block, captions first and then amounts,
    // and the rates expected in the breakdown in row order.
    struct Case
    {
        const char* name;
        const char* popust;
        juce::StringArray texts;
        std::vector<Rate> rates;
    };
    // The lines are 10 x 12.50 = 125.00 and 4 x 8.80 = 35.20, together 160.20. Two per cent off
    // leaves 122.50 and 34.50, so 157.00; the tax is 26.95 + 3.28 = 30.23 and the amount to pay
    // 187.23. Without a discount the tax is 27.50 + 3.34 = 30.84, the amount to pay 191.04, and
    // the block drops its discount line.
    const Case cases[] = {
        {"2 % discount",
         "2",
         {TRANS ("Discount"), TRANS ("Total WD"), TRANS ("Vat WD"), TRANS ("Print_Racun_topay"), "2,00", "157,00",
          "30,23", "187,23"},
         {{22.0, 122.50, 26.95}, {9.5, 34.50, 3.28}}},
        {"no discount",
         "0",
         {TRANS ("Total"), TRANS ("Vat"), TRANS ("Print_Racun_topay"), "160,20", "30,84", "191,04"},
         {{22.0, 125.00, 27.50}, {9.5, 35.20, 3.34}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int id = received (10, c.popust, 2);
        // Tax kind 7 yields the 22 % row and kind 3 the 9.5 % row, in the order of the expected
        // rates.
        addLine (id, "10", "12.50", 7);
        addLine (id, "4", "8.80", 3);
        Printed window (id, Racun::storedDocumentMode);
        pump();

        const auto blocks = printed (window);
        const auto* sum = blockOf (blocks, totals);
        ASSERT_NE (sum, nullptr);
        EXPECT_EQ (sum->texts, c.texts) << sum->texts.joinIntoString ("|");

        const auto* breakdown = blockOf (blocks, vat);
        ASSERT_NE (breakdown, nullptr);
        EXPECT_EQ (breakdown->page, sum->page);
        EXPECT_LE (breakdown->area.getRight(), sum->area.getX()) << "the breakdown stands left of the totals";
        EXPECT_GT (breakdown->area.getHeight(), 0);

        // The same amounts are read from the data behind the breakdown, so a wrong figure can be
        // told from a wrong drawing. The size is asserted first because the loop indexes the
        // expected rates by row number.
        PregledRacuniDDV rows ("WHERE p.racun=" + juce::String (id));
        ASSERT_EQ (rows.getNumRows(), (int) c.rates.size());
        for (int i = 0; i < rows.getNumRows(); ++i)
        {
            auto* row = rows.getRow (i);
            EXPECT_NEAR (row->getStringAttribute ("Stopnja").getDoubleValue(), c.rates[i].stopnja, 1e-9) << i;
            EXPECT_NEAR (row->getStringAttribute ("Osnova").getDoubleValue(), c.rates[i].osnova, 1e-9) << i;
            EXPECT_NEAR (row->getStringAttribute ("Znesek").getDoubleValue(), c.rates[i].znesek, 1e-9) << i;
        }
        // Builds the printed form of the rows from the same numbers, with two decimals and a
        // decimal comma: 22.0, 122.50 and 26.95 become "22,00 122,50 26,95".
        juce::StringArray shown;
        for (const auto& r : c.rates)
            shown.add (juce::String (r.stopnja, 2).replace (".", ",") + " "
                       + juce::String (r.osnova, 2).replace (".", ",") + " "
                       + juce::String (r.znesek, 2).replace (".", ","));
        expectBreakdownDrawn (*breakdown, shown);
    }
}

TEST_F (ReceivedInvoicePrint, theVatBreakdownPrintsEveryRateBesideTheTotalsOnTheirPage)
{
    struct Rate
    {
        const char *kolicina, *cena;
        int ddv;
    };
    // The bases are 3 x 12.34 = 37.02, 7 x 3.21 = 22.47 and 2 x 4.56 = 9.12; the exempt line must
    // still get its own row, with rate and tax 0,00.
    const Rate general{"3", "12.34", 7}, reduced{"7", "3.21", 3}, exempt{"2", "4.56", 12};
    struct Case
    {
        const char* name;
        std::vector<Rate> rates;
        int fillers; // lines of 0.50 at the general rate
        int pages;
        juce::StringArray rows;
    };
    // Forty fillers of 0.50 add 20.00 to the general base, which makes 37.02 + 20.00 = 57.02 and a
    // tax of 12.54. They lengthen the table to a second page but add no row to the breakdown,
    // since they share the general rate.
    const Case cases[] = {
        {"one rate", {general}, 0, 1, {"22,00 37,02 8,14"}},
        {"two rates", {general, reduced}, 0, 1, {"22,00 37,02 8,14", "9,50 22,47 2,14"}},
        {"three rates", {general, reduced, exempt}, 0, 1, {"22,00 37,02 8,14", "9,50 22,47 2,14", "0,00 9,12 0,00"}},
        {"one rate over two pages", {general}, 40, 2, {"22,00 57,02 12,54"}},
        {"two rates over two pages", {general, reduced}, 40, 2, {"22,00 57,02 12,54", "9,50 22,47 2,14"}},
        {"three rates over two pages",
         {general, reduced, exempt},
         40,
         2,
         {"22,00 57,02 12,54", "9,50 22,47 2,14", "0,00 9,12 0,00"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int id = received (10);
        for (int i = 0; i < c.fillers; ++i)
            addLine (id, "1", "0.50", general.ddv);
        for (const auto& r : c.rates)
            addLine (id, r.kolicina, r.cena, r.ddv);
        Printed window (id, Racun::storedDocumentMode);
        pump();
        const auto blocks = printed (window);
        // Guards the index in the next line, as printed() also returns when nothing was drawn.
        ASSERT_FALSE (passes (true).empty());
        ASSERT_EQ (pagesOf (passes (true)[0]), c.pages);

        const auto* sum = blockOf (blocks, totals);
        const auto* breakdown = blockOf (blocks, vat);
        ASSERT_NE (sum, nullptr);
        ASSERT_NE (breakdown, nullptr);
        // Pages are counted from zero, so the last of two pages is page 1.
        EXPECT_EQ (breakdown->page, c.pages - 1);
        EXPECT_EQ (sum->page, breakdown->page);
        EXPECT_LE (breakdown->area.getRight(), sum->area.getX());
        // Together with the check above it, this makes the two blocks neighbours: the breakdown
        // ends left of the totals and begins above their bottom edge.
        EXPECT_LT (breakdown->area.getY(), sum->area.getBottom()) << "both start from the same top";
        expectBreakdownDrawn (*breakdown, c.rows);
    }
}

TEST_F (ReceivedInvoicePrint, theHeadNamesTheCompanyAsBuyerBesideTheSupplier)
{
    struct Case
    {
        const char* name;
        int position; // 0: not set
        bool companyHasPlace;
        const char* narocilnica;
        bool buyerLeft;
        const char* logged;
    };
    // Position 10 puts the buyer on the right. An unset position and the unknown 5 both leave the
    // buyer on the left, but only 5 is expected in the log.
    const Case cases[] = {
        {"the default order", 0, true, "", true, nullptr},
        {"swapped, with an order number", 10, true, "N-55", false, nullptr},
        {"an unknown position, a company without a place", 5, false, "", true, "ERROR: racun_kupec_pozicija je 5"},
    };
    // Half of this width is the line that decides whether a block counts as left or right.
    const int pageWidth = myPS::initMemory (0, "w")->getPageArea (false).getWidth();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case value 0 stands for a missing key, so the key is removed and not written as 0;
        // that way the default itself is tested.
        auto& settings = SettingsStore::current();
        if (c.position == 0)
            settings.removeValue (InvoiceSettingKeys::racunKupecPozicija);
        else
            settings.setValue (InvoiceSettingKeys::racunKupecPozicija, c.position);
        auto company = CompanyRecord::getPodjetje();
        company.facts.naselje = c.companyHasPlace ? "Nova Gorica" : "";
        CompanyRecord::setPodjetje (company);

        const int id = received (10, "0", 1, c.narocilnica);
        addLine (id, "1", "10.00");
        Printed window (id, Racun::storedDocumentMode);
        pump();
        // Cleared after the window is built, so that the log checks below see only what printing
        // reports.
        log.clear();
        const auto blocks = printed (window);

        const auto* strip = blockOf (blocks, partners);
        ASSERT_NE (strip, nullptr);
        // The texts keep one order in all cases: buyer caption, buyer, supplier caption, supplier.
        // Swapping moves only their areas, which is why the sides are judged from textAreas and
        // not from the order of the texts.
        ASSERT_EQ (strip->texts.size(), 4);
        EXPECT_EQ (strip->texts[0], TRANS ("Kupec") + ":");
        EXPECT_EQ (strip->texts[1], PRacun::getBuyerText());
        EXPECT_TRUE (strip->texts[1].startsWith ("Vinska klet Gorica\nVinska cesta 1"));
        EXPECT_EQ (strip->texts[2], TRANS ("Dobavitelj") + ":");
        EXPECT_EQ (strip->texts[3], window.kupecValue.toString());
        EXPECT_TRUE (strip->texts[3].startsWith ("Steklarna Rogaska"));
        const bool left = strip->textAreas[0].getCentreX() < pageWidth / 2;
        EXPECT_EQ (left, c.buyerLeft);
        // The supplier's caption must be on the other side, so its "is left" differs from the
        // buyer's.
        EXPECT_NE (strip->textAreas[2].getCentreX() < pageWidth / 2, c.buyerLeft);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged));
        }
        EXPECT_FALSE (log.contains ("ERROR: racun_kupec_pozicija je 1"));

        const auto head = window.getRacun();
        ASSERT_NE (blockOf (blocks, title), nullptr);
        EXPECT_EQ (blockOf (blocks, title)->texts[0], Racun::getOznaka (head, false) + head.oznaka);

        const auto& d = blockOf (blocks, details)->texts;
        // A company without a place prints a placeholder text in front of the date, not an empty
        // gap.
        const auto place = c.companyHasPlace ? juce::String ("Nova Gorica") : TRANS ("Print_Racun_Kraj_manjka");
        EXPECT_TRUE (d.contains (TRANS ("Receive date") + ": 01.03.2024")) << d.joinIntoString ("|");
        EXPECT_TRUE (d.contains (TRANS ("Due date") + ": 03.04.2024"));
        EXPECT_TRUE (d.contains (TRANS ("Print_Racun_Kraj") + place + ",04.03.2024"));
        EXPECT_TRUE (d.contains (TRANS ("Delivery nr.") + ": DOB-7"));
        EXPECT_EQ (anyStartsWith (d, TRANS ("Order nr.")), juce::String (c.narocilnica).isNotEmpty());
        if (juce::String (c.narocilnica).isNotEmpty())
        {
            EXPECT_TRUE (d.contains (TRANS ("Order nr.") + ": " + c.narocilnica));
        }
        EXPECT_TRUE (anyStartsWith (d, TRANS ("Nacin placila") + ": " + TRANS ("NP_Gotovina")));
        EXPECT_TRUE (anyStartsWith (d, TRANS ("Stanje racuna") + ": "));
        // Six texts are checked above: receive date, due date, place with date, delivery number,
        // payment method and state. The order number is the seventh and appears only when set, so
        // the count shows up an unexpected extra text.
        EXPECT_EQ (d.size(), juce::String (c.narocilnica).isNotEmpty() ? 7 : 6);

        // Without notes the issuing user stands 20 points under the lower of
        // the totals and the breakdown.
        EXPECT_EQ (blockOf (blocks, notes), nullptr);
        const auto* by = blockOf (blocks, issuedBy);
        ASSERT_NE (by, nullptr);
        EXPECT_EQ (
            by->texts,
            juce::StringArray (tipPRacunaChoices().getCaptionFor (10) + TRANS ("Print_Racun_issued_by"), "Ana Novak"));
        const int lower =
            juce::jmax (blockOf (blocks, totals)->area.getBottom(), blockOf (blocks, vat)->area.getBottom());
        // The lower bound is the required gap; the upper one leaves ten points of play and catches
        // an issuing block that drifted down.
        EXPECT_GE (by->area.getY() - lower, 20);
        EXPECT_LE (by->area.getY() - lower, 30);
    }
}

TEST_F (ReceivedInvoicePrint, notesStandBetweenTheTotalsAndTheIssuingUser)
{
    const int id = received (12);
    addLine (id, "1", "10.00");
    Printed window (id, Racun::storedDocumentMode);
    // The note is typed into the open form and never saved by the test, so the print has to take
    // it from the window.
    edit (window.besedilo, "Blago prevzeto brez pripomb.");
    const auto blocks = printed (window);
    const auto* note = blockOf (blocks, notes);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->texts, juce::StringArray ("Blago prevzeto brez pripomb."));
    // The note keeps at least 40 points from the totals, and the issuing user at least 20 from the
    // note, so the user moves down with the note.
    EXPECT_GE (note->area.getY() - blockOf (blocks, totals)->area.getBottom(), 40);
    const auto* by = blockOf (blocks, issuedBy);
    ASSERT_NE (by, nullptr);
    EXPECT_GE (by->area.getY() - note->area.getBottom(), 20);
    EXPECT_EQ (by->texts[0], tipPRacunaChoices().getCaptionFor (12) + TRANS ("Print_Racun_issued_by"));
}

TEST_F (ReceivedInvoicePrint, totalsThatDoNotFitOpenTheNextPageWithTheirBreakdown)
{
    // With a discount the totals are four lines: more than a full table page leaves below it.
    const int id = received (10, "2");
    for (int i = 0; i < 30; ++i)
        addLine (id, "1", "10.00");
    Printed window (id, Racun::storedDocumentMode);
    std::vector<PagedPrint::Placed> blocks;
    int lastTablePage = -1;
    const PagedPrint::Placed* sum = nullptr;
    // Grows the table line by line, from 31 up to at most 160 lines, and prints each time until
    // the totals land on a later page than the last table block. This finds the break without
    // fixing how many lines a page holds.
    for (int lines = 30; lines < 160; ++lines)
    {
        addLine (id, "1", "10.00");
        // The line went straight into the database, so the open window must load the document
        // again before it prints.
        window.reloadRacun (id);
        blocks = printed (window, 2);
        // Looked up again after each print, because assigning blocks invalidates the earlier
        // pointer.
        sum = blockOf (blocks, totals);
        ASSERT_NE (sum, nullptr);
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                lastTablePage = b.page;
        if (sum->page > lastTablePage)
            break;
    }
    // Tells a found page break from a loop that simply ran out of lines.
    ASSERT_GT (sum->page, lastTablePage) << "the totals always fitted";

    const int top = myPS::initMemory (0, "a")->getPageArea (true).getY();
    const auto* breakdown = blockOf (blocks, vat);
    ASSERT_NE (breakdown, nullptr);
    EXPECT_EQ (breakdown->page, sum->page);
    EXPECT_LT (sum->area.getY() - top, 20) << "the totals start at the top of the page";
    EXPECT_LT (breakdown->area.getY() - top, 20) << "and so does the breakdown";
    EXPECT_LE (breakdown->area.getRight(), sum->area.getX());
    for (const auto& b : blocks)
    {
        if (b.page == sum->page)
        {
            // On the page opened by the totals only they, the blocks after them and the footer may
            // appear; the partners, title and details must not be drawn a second time.
            EXPECT_TRUE (b.checkpoint >= totals || b.checkpoint == PagedPrint::footerMark)
                << "block " << b.checkpoint << " repeated";
        }
    }
    EXPECT_EQ (blockOf (blocks, issuedBy)->page, sum->page);

    // Both passes count the pages Ghostscript finds; no delivery note is added.
    const auto counting = passes (false), drawing = passes (true);
    ASSERT_EQ (counting.size(), 1u);
    ASSERT_EQ (drawing.size(), 1u);
    EXPECT_EQ (pagesOf (counting[0]), sum->page + 1);
    EXPECT_EQ (pagesOf (drawing[0]), sum->page + 1);
    const auto rendering = GhostscriptPeer::render (previewFile());
    ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
    EXPECT_EQ (rendering.pages.size(), sum->page + 1);
}

TEST_F (ReceivedInvoicePrint, thePrintDialogIsTheOneOfTheReceivedType)
{
    for (int tip : {10, 12})
    {
        SCOPED_TRACE (tip);
        Printed window (received (tip), Racun::storedDocumentMode);
        // Called without settings, printAction opens the dialog and does not print at once.
        ASSERT_TRUE (window.printAction());
        auto* dialog = window.getPrintDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getSettings().getPrefix(), "PrintDialogRacun:tip" + juce::String (tip));
        // The dialog is closed and the pending messages are handled before the window goes out of
        // scope at the end of the round.
        window.childWindow->closeMW();
        pump();
    }
}
