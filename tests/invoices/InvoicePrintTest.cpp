/*
 * Prints invoices, quotations and credit notes to a preview and checks which blocks land on which
 * page, with what text and in what place. A test stores a document through the fixture, opens an
 * editor on it, prints it with printed() and looks up single blocks in the returned list by their
 * checkpoint. That list describes one print, so it has to be fetched anew after a change to the
 * document or the settings. The last tests grow a document step by step until a block moves to the
 * next page.
 */
#include "PrintFixture.h"

#include "invoices/InvoiceSettingKeys.h"
#include "tests/print/ZbarReader.h"

#include "data/values/DocumentChoices.h"
#include "print/FiscalQr.h"

using namespace InvoiceBlocks;

namespace
{
    // Adjacent literals are joined by the compiler into one string of 39 + 8 + 12 + 1 = 60 digits.
    // The same constant is stored in the fiscal row and compared with what is read back from the
    // rendered page.
    const juce::String qrData ("000263842769017533082149375629013468205"
                               "10458231"
                               "240315143007"
                               "6");

    // For detail lines whose value the test does not fix, such as the delivery number, and for
    // proving that a caption is absent whatever value would follow it.
    bool anyStartsWith (const juce::StringArray& texts, const juce::String& start)
    {
        for (const auto& t : texts)
            if (t.startsWith (start))
                return true;
        return false;
    }
} // namespace

class InvoicePrint : public PrintTest
{
protected:
    /** Prints the document in preview and answers the blocks of its first
        drawing pass. */
    std::vector<PagedPrint::Placed> printed (Editor& editor, MostrelPrintSettings settings = options())
    {
        // Without this, the passes read below could belong to an earlier print of the same test;
        // several tests print in a loop.
        clearTrace();
        // EXPECT and not ASSERT: GoogleTest's fatal macros return without a value and so do not
        // compile in a function that returns one. After a failed print the function still goes on
        // to read the trace.
        EXPECT_TRUE (editor.printAction (settings)) << editor.getErrorMessage();
        const auto drawing = passes (true);
        // With no drawing pass an empty list is returned instead of indexing an empty container;
        // the callers find the failure when they test the block they need against nullptr.
        return drawing.empty() ? std::vector<PagedPrint::Placed>() : passBlocks (drawing[0]);
    }

    static juce::String half (const juce::Rectangle<int>& area, int pageWidth)
    {
        // The centre decides, so a text area that crosses the middle still gets one side. The
        // division is whole: for a width of 595 the limit is 297, and a centre at exactly 297
        // counts as right.
        return area.getCentreX() < pageWidth / 2 ? "left" : "right";
    }
};

TEST_F (InvoicePrint, theBlocksOfEachKindOfDocument)
{
    struct Case
    {
        const char* name;
        // As used in the cases below, tip 0 is an invoice, 1 a quotation and 2 a credit note,
        // while nacinplacila 2 is cash and 5 a transfer.
        int tip, status, nacinplacila;
        const char* sklic;
        const char* eor; // of the document's fiscal row: none without one, "" for NULL
        // Gets the printed blocks and the head held by the editor. A failed ASSERT inside it
        // leaves just this function, so the loop below goes on with its own checks.
        std::function<void (const std::vector<PagedPrint::Placed>&, const racun&)> check;
    };

    const auto quotation = tipRacunaFilterChoices().getCaptionFor (1);
    // Builds the check shared by the cases that have a fiscal row. The pointer is captured, not
    // the text, which holds because string literals live for the whole program. With "" the second
    // expected text is the bare caption, which is what a NULL EOR has to print.
    const auto codes = [] (const char* eor)
    {
        return [eor] (const std::vector<PagedPrint::Placed>& blocks, const racun&)
        {
            ASSERT_NE (blockOf (blocks, fiscalCodes), nullptr);
            EXPECT_EQ (blockOf (blocks, fiscalCodes)->texts,
                       juce::StringArray (TRANS ("Print_Racun_ZOI") + "a1b2c3", TRANS ("Print_Racun_EOR") + eor));
            EXPECT_NE (blockOf (blocks, qrSymbol), nullptr);
        };
    };
    // The codes and the symbol are expected wherever the case has a fiscal row, including the
    // credit note paid by transfer and the one whose EOR is still NULL. The issued cash invoice
    // without a row must print neither.
    const Case cases[] = {
        {"an issued cash invoice without a fiscal row", 0, 30, 2, "SI00202415", nullptr,
         [] (const std::vector<PagedPrint::Placed>& blocks, const racun& head)
         {
             ASSERT_NE (blockOf (blocks, title), nullptr);
             EXPECT_EQ (blockOf (blocks, title)->texts[0], Racun::getOznaka (head, false) + head.oznaka);
             const auto& d = blockOf (blocks, details)->texts;
             EXPECT_EQ (d[0], "") << "the first print shows an empty copy line";
             EXPECT_TRUE (d.contains (TRANS ("Receive date") + ": 01.03.2024"));
             EXPECT_TRUE (d.contains (TRANS ("Due date") + ": 03.04.2024"));
             EXPECT_TRUE (d.contains (TRANS ("Print_Racun_Kraj") + "Nova Gorica, 04.03.2024"));
             EXPECT_TRUE (anyStartsWith (d, TRANS ("Delivery nr.") + ": "));
             // The reference is stored without a space and printed with one after its fourth
             // character: SI00202415 becomes SI00 202415.
             EXPECT_TRUE (d.contains (TRANS ("Print_Racun_Details_Sklic") + ": SI00 202415"));
             EXPECT_EQ (blockOf (blocks, reference), nullptr) << "cash is not paid by reference";
             EXPECT_EQ (blockOf (blocks, fiscalCodes), nullptr);
             EXPECT_EQ (blockOf (blocks, qrSymbol), nullptr);
         }},
        {"a quotation", 1, 10, 5, "", nullptr,
         [quotation] (const std::vector<PagedPrint::Placed>& blocks, const racun&)
         {
             const auto& d = blockOf (blocks, details)->texts;
             EXPECT_FALSE (anyStartsWith (d, TRANS ("Receive date")));
             EXPECT_FALSE (anyStartsWith (d, TRANS ("Due date")));
             EXPECT_FALSE (anyStartsWith (d, TRANS ("Delivery nr.")));
             EXPECT_FALSE (anyStartsWith (d, TRANS ("Print_Racun_Details_Sklic")));
             // StringArray::contains compares whole entries, so this looks for an empty line among
             // the details, not for an empty part of some text.
             EXPECT_FALSE (d.contains ("")) << "no copy line";
             EXPECT_EQ (blockOf (blocks, reference), nullptr);
             EXPECT_EQ (blockOf (blocks, issuedBy)->texts[0], quotation + TRANS ("Print_Racun_issued_by"));
         }},
        {"an issued transfer invoice", 0, 30, 5, "SI00202415", nullptr,
         [] (const std::vector<PagedPrint::Placed>& blocks, const racun&)
         {
             ASSERT_NE (blockOf (blocks, reference), nullptr);
             EXPECT_EQ (blockOf (blocks, reference)->texts[0], TRANS ("Print_Racun_sklic") + "SI00 202415");
         }},
        {"an issued cash invoice with its fiscal row", 0, 40, 2, "", "eor-7", codes ("eor-7")},
        {"a confirmed credit note", 2, 40, 2, "", "eor-7", codes ("eor-7")},
        {"a confirmed credit note paid by transfer", 2, 40, 5, "", "eor-7", codes ("eor-7")},
        {"a credit note still waiting for its confirmation", 2, 41, 2, "", "", codes ("")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The last two arguments name one more column and its quoted value. Both start with a
        // comma because they continue lists that already have entries.
        const int id = document (c.tip, c.status, c.nacinplacila, 3, ", sklic", ", '" + std::string (c.sklic) + "'");
        if (c.eor != nullptr)
        {
            // An older row comes first with other codes, so a print that took the first row found
            // for the document would show 'old' and fail.
            db.exec ("INSERT INTO fuinvoice (racunid, ZOI, EOR, QR) VALUES (" + std::to_string (id)
                     + ", 'old', 'old', '1')");
            // Looks at the first character: a non-empty text is quoted, an empty one becomes an
            // SQL NULL. The null pointer, meaning no row at all, was already excluded above.
            const std::string eor = *c.eor != 0 ? "'" + std::string (c.eor) + "'" : "NULL";
            db.exec ("INSERT INTO fuinvoice (racunid, ZOI, EOR, QR) VALUES (" + std::to_string (id) + ", 'a1b2c3', "
                     + eor + ", '" + qrData.toStdString() + "')");
        }
        auto editor = open (id, Racun::storedDocumentMode);
        const auto blocks = printed (*editor);
        ASSERT_NE (blockOf (blocks, details), nullptr);
        c.check (blocks, editor->getRacun());

        if (c.eor != nullptr)
        {
            // The symbol: a tenth of the page area high, 16.5 % inset, reading as the newest row's data.
            const auto* qr = blockOf (blocks, qrSymbol);
            ASSERT_NE (qr, nullptr);
            auto device = myPS::initMemory (0, "area");
            // Both casts cut off the fraction, and the expected size has to repeat that. For a
            // page area 780 high the side is 78, the inset (int) 12.87 = 12, and the symbol 78 -
            // 24 = 54 wide.
            const int side = (int) (0.1 * device->getPageArea (true).getHeight());
            EXPECT_EQ (qr->area.getWidth(), side - 2 * (int) (0.165 * side));
            EXPECT_EQ (qr->area.getHeight(), qr->area.getWidth());

            // Block areas are in units of 1/72 inch, so at 288 dpi one unit covers 4 pixels.
            constexpr int dpi = 288, scale = dpi / 72;
            const auto rendering = GhostscriptPeer::render (previewFile(), dpi);
            ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
            // The symbol is cut out with 8 units, or 32 pixels, around it, because a QR reader
            // needs a margin to find the symbol. The intersection keeps the cut inside the page
            // image.
            const auto box = (qr->area.expanded (8) * scale).getIntersection (rendering.pages[qr->page].getBounds());
            EXPECT_EQ (ZbarReader::read (rendering.pages[qr->page].getClippedImage (box)), qrData.toStdString());
        }
    }
}

// One editor is printed three times while the setting changes in between, so the position has to
// be read at print time and not when the editor is opened.
TEST_F (InvoicePrint, theBuyerStandsOnTheSideTheSettingChooses)
{
    struct Case
    {
        int position;
        const char* buyerSide;
        bool logged;
    };
    // 10 puts the buyer on the left and 1 on the right. 7 falls back to the right as well, but
    // must also leave an error in the log.
    const Case cases[] = {{10, "left", false}, {1, "right", false}, {7, "right", true}};

    const int id = document (0, 10, 5, 1);
    auto editor = open (id, Racun::storedDocumentMode);
    ASSERT_TRUE (editor->kupecValue.toString().contains ("Vinoteka Koper"));
    const int pageWidth = myPS::initMemory (0, "w")->getPageArea (false).getWidth();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        SettingsStore::current().setValue (InvoiceSettingKeys::racunKupecPozicija, c.position);
        log.clear();
        const auto blocks = printed (*editor);
        const auto* block = blockOf (blocks, buyer);
        ASSERT_NE (block, nullptr);
        ASSERT_EQ (block->texts.size(), 4);
        EXPECT_EQ (block->texts[0], TRANS ("Kupec") + ":");
        EXPECT_EQ (block->texts[1], editor->kupecValue.toString());
        EXPECT_EQ (block->texts[2], TRANS ("Prejemnik") + ":");
        // textAreas runs parallel to texts: index 0 is the buyer's caption and index 2 the
        // recipient's. The recipient has to stand on the opposite half.
        EXPECT_EQ (half (block->textAreas[0], pageWidth), c.buyerSide);
        EXPECT_NE (half (block->textAreas[2], pageWidth), c.buyerSide);
        EXPECT_EQ (log.contains ("ERROR: racun_kupec_pozicija je 7"), c.logged);
    }
}

TEST_F (InvoicePrint, theTotalsAreTheEditorsAmountsBesideTheVatBreakdown)
{
    struct Line
    {
        const char *kolicina, *cena, *popust;
        int ddv;
    };
    // The 9.5 % lines of W come to 297.60 + 165.60 = 463.20, less 5 % is 440.04. In V the VATs are
    // 4.763 and 5.90425, together 10.66725 and printed as 10.67, while rounded alone they give
    // 10.66; the missing cent goes to 9.5 %, which lost more by rounding, hence 5.91.
    struct Case
    {
        const char* name;
        const char* popust;
        std::vector<Line> lines;
        juce::StringArray labels, amounts, breakdownRows;
    };
    // Method 1 rounds the document's VAT once; the breakdown shares it out
    // over the rates, so its VATs add up to the printed VAT (W: 18.1038 and
    // 41.8038 tie, and the lower VAT id, 9.5 %, takes the cent).
    const Case cases[] = {
        {"W, 5 % discount",
         "5",
         {{"24", "12.40", "0", 3}, {"24", "6.90", "0", 3}, {"12", "5.90", "0", 7}, {"3", "5.55", "5", 7}},
         {TRANS ("Discount"), TRANS ("Total WD"), TRANS ("Vat WD"), TRANS ("Print_Racun_topay")},
         {"5,00", "522,33", "59,91", "582,24"},
         {"22,00 82,29 18,10", "9,50 440,04 41,81"}},
        {"V, no discount",
         "0",
         {{"1", "4.35", "0", 7}, {"2", "8.65", "0", 7}, {"5", "7.45", "0", 3}, {"6", "4.15", "0", 3}},
         {TRANS ("Total"), TRANS ("Vat"), TRANS ("Print_Racun_topay")},
         {"83,80", "10,67", "94,47"},
         {"22,00 21,65 4,76", "9,50 62,15 5,91"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The document starts with no lines of its own, so the amounts come from the lines
        // inserted below alone.
        const int id = document (0, 10, 5, 0, ", popust", std::string (", ") + c.popust);
        for (const auto& l : c.lines)
            TestDocument::freeLine (db, id)
                .kolicina (l.kolicina)
                .cena (l.cena)
                .sql ("popust", l.popust)
                .ddv (l.ddv)
                .insert();
        auto editor = open (id, Racun::storedDocumentMode);
        pump(); // the totals reach their fields
        // The last amount is the one to pay. Checking it in the editor first tells a wrong
        // calculation from a wrong print.
        ASSERT_EQ (editor->finalText.toString(), c.amounts[c.amounts.size() - 1]);
        const auto blocks = printed (*editor);
        const auto* sum = blockOf (blocks, totals);
        ASSERT_NE (sum, nullptr);
        // The block lists its texts by column, first the labels and then the amounts, so the
        // expected list is joined in that order.
        auto expected = c.labels;
        expected.addArray (c.amounts);
        EXPECT_EQ (sum->texts, expected) << sum->texts.joinIntoString ("|");

        const auto* breakdown = blockOf (blocks, vat);
        ASSERT_NE (breakdown, nullptr);
        EXPECT_EQ (breakdown->page, sum->page);
        EXPECT_LE (breakdown->area.getRight(), sum->area.getX());
        EXPECT_GT (breakdown->area.getHeight(), 0);
        expectBreakdownDrawn (*breakdown, c.breakdownRows);
    }
}

TEST_F (InvoicePrint, theVatBreakdownPrintsEveryRateBesideTheTotalsOnTheirPage)
{
    struct Rate
    {
        const char *kolicina, *cena;
        int ddv;
    };
    // 3 x 12.34 = 37.02 with VAT 8.1444, and 7 x 3.21 = 22.47 with VAT 2.13465. Together the VAT
    // is 10.27905, or 10.28, so the reduced rate prints 2.14 and not 2.13.
    const Rate general{"3", "12.34", 7}, reduced{"7", "3.21", 3}, exempt{"2", "4.56", 12};
    struct Case
    {
        const char* name;
        std::vector<Rate> rates;
        // 60 of them add 30.00 to the general rate: 37.02 becomes 67.02 and its VAT 14.7444,
        // printed as 14.74.
        int fillers; // lines of 0.50 at the general rate
        int pages;
        juce::StringArray rows;
    };
    const Case cases[] = {
        {"one rate", {general}, 0, 1, {"22,00 37,02 8,14"}},
        {"two rates", {general, reduced}, 0, 1, {"22,00 37,02 8,14", "9,50 22,47 2,14"}},
        {"three rates", {general, reduced, exempt}, 0, 1, {"22,00 37,02 8,14", "9,50 22,47 2,14", "0,00 9,12 0,00"}},
        {"one rate over two pages", {general}, 60, 2, {"22,00 67,02 14,74"}},
        {"two rates over two pages", {general, reduced}, 60, 2, {"22,00 67,02 14,74", "9,50 22,47 2,14"}},
        {"three rates over two pages",
         {general, reduced, exempt},
         60,
         2,
         {"22,00 67,02 14,74", "9,50 22,47 2,14", "0,00 9,12 0,00"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int id = document (0, 10, 5, 0);
        for (int i = 0; i < c.fillers; ++i)
            TestDocument::freeLine (db, id).kolicina ("1").cena ("0.50").ddv (general.ddv).insert();
        for (const auto& r : c.rates)
            TestDocument::freeLine (db, id).kolicina (r.kolicina).cena (r.cena).ddv (r.ddv).insert();
        auto editor = open (id, Racun::storedDocumentMode);
        pump();
        const auto blocks = printed (*editor);
        ASSERT_FALSE (passes (true).empty());
        // Guards the case itself: if the fillers no longer gave the intended number of pages, the
        // page checks below would test something else.
        ASSERT_EQ (pagesOf (passes (true)[0]), c.pages);

        const auto* sum = blockOf (blocks, totals);
        const auto* breakdown = blockOf (blocks, vat);
        ASSERT_NE (sum, nullptr);
        ASSERT_NE (breakdown, nullptr);
        EXPECT_EQ (breakdown->page, c.pages - 1);
        EXPECT_EQ (sum->page, breakdown->page);
        EXPECT_LE (breakdown->area.getRight(), sum->area.getX());
        // Together with the check above, this makes the two blocks stand side by side and not one
        // below the other.
        EXPECT_LT (breakdown->area.getY(), sum->area.getBottom()) << "both start from the same top";
        expectBreakdownDrawn (*breakdown, c.rows);
    }
}

TEST_F (InvoicePrint, theTotalsMoveToTheNextPageWhenTheBreakdownBesideThemDoesNotFit)
{
    // Three rates make the breakdown taller than the totals: lines are added
    // until the totals leave the table's last page, and at every count the
    // breakdown stands beside them, whole, on their page.
    const int id = document (0, 10, 5, 0);
    for (int ddv : {7, 3, 12})
        TestDocument::freeLine (db, id).kolicina ("1").cena ("1.00").ddv (ddv).insert();
    auto editor = open (id, Racun::storedDocumentMode);
    const auto area = myPS::initMemory (0, "a")->getPageArea (true);
    // The lowest twentieth of the page area is kept free: with a height of 780, the breakdown has
    // to end 39 units above the bottom.
    const int pageFoot = area.getBottom() - (int) (0.05 * area.getHeight());
    bool moved = false;
    // The counter bounds the search to 100 rounds. The document itself holds the three lines from
    // above and one more for each round.
    for (int lines = 20; lines < 120 && !moved; ++lines)
    {
        SCOPED_TRACE (lines);
        TestDocument::freeLine (db, id).kolicina ("1").cena ("1.00").ddv (7).insert();
        // The line was written straight to the database, so the open editor has to load the
        // document again before it is printed.
        editor->reloadRacun (id);
        const auto blocks = printed (*editor);
        const auto* sum = blockOf (blocks, totals);
        const auto* breakdown = blockOf (blocks, vat);
        ASSERT_NE (sum, nullptr);
        ASSERT_NE (breakdown, nullptr);
        ASSERT_EQ (breakdownRows (*breakdown).size(), 3);
        EXPECT_EQ (breakdown->page, sum->page);
        EXPECT_LE (breakdown->area.getBottom(), pageFoot) << "the breakdown is cut at the foot of the page";
        // The table leaves a mark on the pages it covers; the last one in the list gives the page
        // where the table ends.
        int lastTablePage = -1;
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                lastTablePage = b.page;
        moved = sum->page > lastTablePage;
    }
    EXPECT_TRUE (moved) << "the totals always fitted";
}

TEST_F (InvoicePrint, aBlockThatNoLongerFitsOpensTheNextPage)
{
    // Lines are added until the totals no longer fit below the table's end.
    const int id = document (0, 10, 5, 30);
    auto editor = open (id, Racun::storedDocumentMode);
    // Declared outside the loop because the checks after it read the last print. sum is looked up
    // again whenever blocks is refilled, since the blocks it was found among are replaced.
    std::vector<PagedPrint::Placed> blocks;
    int lastTablePage = -1;
    const PagedPrint::Placed* sum = nullptr;
    for (int lines = 30; lines < 160; ++lines)
    {
        addLine (id, "1", "10.00");
        editor->reloadRacun (id);
        blocks = printed (*editor);
        sum = blockOf (blocks, totals);
        ASSERT_NE (sum, nullptr);
        for (const auto& b : blocks)
            if (b.checkpoint == PagedPrint::tableMark)
                lastTablePage = b.page;
        if (sum->page > lastTablePage)
            break;
    }
    ASSERT_GT (sum->page, lastTablePage) << "the totals always fitted";

    const int top = myPS::initMemory (0, "a")->getPageArea (true).getY();
    EXPECT_LT (sum->area.getY() - top, 20) << "the totals start at the top of the page";
    for (const auto& b : blocks)
    {
        if (b.checkpoint > totals)
        {
            EXPECT_EQ (b.page, sum->page) << "block " << b.checkpoint << " follows the totals";
        }
        // Besides the totals and the blocks numbered after them, just the footer may stand on this
        // page. An earlier block here would mean that part of the document was drawn twice.
        if (b.page == sum->page)
        {
            EXPECT_TRUE (b.checkpoint >= totals || b.checkpoint == PagedPrint::footerMark)
                << "block " << b.checkpoint << " repeated";
        }
    }

    // Notes grow until the standing note moves alone to the next page.
    auto few = document (0, 10, 5, 1);
    editor = open (few, Racun::storedDocumentMode);
    SettingsStore::current().setValue (InvoiceSettingKeys::bOpombaDomaci, "Blago ostane last prodajalca do placila.");
    const PagedPrint::Placed *note = nullptr, *standing = nullptr;
    for (int lines = 1; lines < 100; lines += 2)
    {
        // trimEnd drops the last line break, so the text has exactly as many rows as the counter
        // says. The field is edited in the open editor, and no reload is needed.
        edit (editor->besedilo, juce::String::repeatedString ("Opomba k racunu\n", lines).trimEnd());
        blocks = printed (*editor);
        note = blockOf (blocks, notes);
        standing = blockOf (blocks, standingNote);
        ASSERT_NE (note, nullptr);
        ASSERT_NE (standing, nullptr);
        if (standing->page > note->page)
            break;
    }
    // If the standing note never moved, the loop runs out and the check on its page fails. The
    // issuer's block comes after that note and has to move with it.
    EXPECT_EQ (note->page, 0);
    EXPECT_EQ (standing->page, 1);
    EXPECT_EQ (blockOf (blocks, issuedBy)->page, 1);
}
