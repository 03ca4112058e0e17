/*
 * Prints the closing report and checks where each block lands on the pages. A trace sink installed
 * in SetUp records every block the print places, and the tests pick out blocks by checkpoint
 * number to compare order, page and position. A preview print runs a counting pass and then a
 * drawing pass, which the sink tells apart through the shared seen and pass fields, so both have
 * to be reset before each such print. The preview file is then rendered with Ghostscript to
 * confirm that the texts really left ink on the page.
 */
#include "ClosingFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"
#include "tests/support/ClockBracket.h"

#include "data/settings/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "invoices/documents/CashFinalize.h"
#include "invoices/documents/CashTabbedComponent.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "ui/browser/PregledBaze.h"
#include "tests/support/TestCompany.h"

#include <vector>

namespace
{
    // Checkpoint numbers by which the tests recognise the report's blocks. The tabs 0 to 3 use 700
    // to 703, and a number from heading up to but not including signatures is read as a tab
    // heading.
    enum Block
    {
        header = 660,
        title = 683,
        heading = 700, ///< + the tab's index
        signatures = 777
    };

} // namespace

class ClosingPrintTest : public ClosingTest
{
public:
    /** For the documents of the cases. */
    using ClosingTest::daysAgo;
    using ClosingTest::invoice;

protected:
    void SetUp() override
    {
        ClosingTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without
        // Ghostscript reports this one reason.
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        // createTempFile only picks an unused name, so the directory has to be made separately.
        folder = juce::File::createTempFile ("mostrel-closing-print");
        folder.createDirectory();
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        SettingsStore::current().setValue (CellarSettingKeys::uporabnik, "Ana Novak");
        // Stands in for the desktop's viewer, so a preview opens no outside program and still
        // counts as a success.
        DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
        myPS::registerAsPageTarget();
        setPlace ("Nova Gorica");

        PagedPrint::setTraceSink (
            [this] (const PagedPrint::Placed& placed)
            {
                // A footer on page 0 is taken as the start of a pass. The first one arrives while
                // seen is empty and stays in pass 0, the counting pass; the next one opens pass 1,
                // the drawing pass.
                if (placed.checkpoint == PagedPrint::footerMark && placed.page == 0 && !seen.empty())
                    ++pass;
                seen.push_back ({pass, placed});
            });
    }

    // The hooks are shared by the whole process, and the sink captures this fixture, so they are
    // removed before it is destroyed.
    void TearDown() override
    {
        PagedPrint::setTraceSink ({});
        PrintTargetFactory::install ({});
        DesktopViewer::setOpener ({});
        TestCompany::forget();
        folder.deleteRecursively();
        ClosingTest::TearDown();
    }

    static void setPlace (const juce::String& place)
    {
        TestCompany().ime ("Vinska klet Gorica").naselje (place).install();
    }

    /** The dialog's settings of the report, as its print dialog sets them. */
    static MostrelPrintSettings options()
    {
        MostrelPrintSettings s;
        s.setDefaults ("printblagajna");
        s.setValue ("preview", true);
        s.setValue ("title", "blagajna");
        // The preview file is later asked for under this same name.
        s.setValue ("printname", "blagajna");
        s.setValue ("papersize", 1);
        return s;
    }

    /** Prints in preview: the blocks of the drawing pass and the pages counted;
        printing brackets the clock the print read for its date. */
    std::vector<PagedPrint::Placed> printed (CashFinalize& window, int& countedPages)
    {
        // Emptied before the print starts, because the sink recognises the first pass by seen
        // being empty. With blocks left over, the counting pass would be numbered 1 and taken for
        // the drawing.
        seen.clear();
        pass = 0;
        auto settings = options();
        printing = ClockBracket();
        EXPECT_TRUE (window.printAction (settings)) << window.getErrorMessage();
        printing.close();
        std::vector<PagedPrint::Placed> drawn;
        countedPages = 0;
        for (const auto& s : seen)
        {
            // Pages are numbered from 0, so a last block on page 2 means three pages. The count
            // comes from pass 0 alone, which lets the tests compare it with what the drawing pass
            // produced.
            if (s.pass == 0)
                countedPages = juce::jmax (countedPages, s.placed.page + 1);
            if (s.pass == 1)
                drawn.push_back (s.placed);
        }
        return drawn;
    }

    // Gives the first block with that checkpoint, or null. The pointer leads into the caller's
    // vector, which must outlive it and stay unchanged.
    static const PagedPrint::Placed* blockOf (const std::vector<PagedPrint::Placed>& blocks, int checkpoint)
    {
        for (const auto& b : blocks)
            if (b.checkpoint == checkpoint)
                return &b;
        return nullptr;
    }

    /** The last page of the table that follows the heading of that tab. */
    static int lastTablePageOf (const std::vector<PagedPrint::Placed>& blocks, int tab)
    {
        // Stays -1 when the tab has no heading or no table after it.
        int page = -1;
        bool inTab = false;
        for (const auto& b : blocks)
        {
            // Table marks do not say which tab they belong to, so each is credited to the latest
            // heading. For tab 0, heading 700 switches the search on and the next heading, such as
            // 702 or 703, switches it off.
            if (b.checkpoint >= heading && b.checkpoint < signatures)
                inTab = b.checkpoint == heading + tab;
            if (inTab && b.checkpoint == PagedPrint::tableMark)
                page = b.page;
        }
        return page;
    }

    struct Seen
    {
        int pass;
        PagedPrint::Placed placed;
    };

    juce::File folder;
    std::vector<Seen> seen;
    int pass = 0;
    ClockBracket printing;
};

TEST_F (ClosingPrintTest, theTabsPrintOneAfterAnotherBetweenTitleAndSignatures)
{
    // The documents function stores the rows of a case, and check gets the blocks of the drawing
    // pass. An ASSERT inside check returns from that function only, so the rendering checks of the
    // same case still run.
    struct Case
    {
        const char* name;
        int mode;
        std::function<void (ClosingPrintTest&)> documents;
        const char* place;
        std::function<void (const std::vector<PagedPrint::Placed>&, int pages, const ClockBracket& printing)> check;
    };

    const Case cases[] = {
        {"every tab empty", 1, [] (ClosingPrintTest&) {}, "Nova Gorica",
         [] (const std::vector<PagedPrint::Placed>& blocks, int pages, const ClockBracket& printing)
         {
             EXPECT_EQ (pages, 1);
             EXPECT_NE (blockOf (blocks, header), nullptr);
             EXPECT_EQ (blockOf (blocks, title)->texts[0], TRANS ("PregledCashReport_Blagajna"));
             // A tab without rows leaves out its heading too, instead of printing an empty
             // section.
             for (int tab = 0; tab < 4; ++tab)
                 EXPECT_EQ (blockOf (blocks, heading + tab), nullptr) << tab;
             const auto* sign = blockOf (blocks, signatures);
             ASSERT_NE (sign, nullptr);
             ASSERT_EQ (sign->texts.size(), 4);
             EXPECT_EQ (sign->texts[0], TRANS ("Print_Racun_Kraj"));
             EXPECT_TRUE (printing.shows (sign->texts[1], "Nova Gorica, %Y-%m-%d"));
             EXPECT_EQ (sign->texts[2], TRANS ("Porocilo pripravil"));
             EXPECT_EQ (sign->texts[3], "Ana Novak");
         }},
        {"rows, an empty tab, rows", 1,
         [] (ClosingPrintTest& t)
         {
             // Payment 2 fills the first tab and payment 1 the third, so the second stays empty
             // between two filled ones. The first document is paid in full: 100.00 plus 22 % is
             // 122.00.
             t.invoice (2, t.daysAgo (2), "1", "100.00", general, "122.00");
             t.invoice (1, t.daysAgo (1), "1", "20.00", general, "0");
         },
         "Nova Gorica",
         [] (const std::vector<PagedPrint::Placed>& blocks, int pages, const ClockBracket&)
         {
             EXPECT_EQ (pages, 1);
             const auto *cash = blockOf (blocks, heading), *cheque = blockOf (blocks, heading + 2);
             ASSERT_NE (cash, nullptr);
             ASSERT_NE (cheque, nullptr);
             EXPECT_EQ (blockOf (blocks, heading + 1), nullptr) << "no heading for the card tab";
             EXPECT_NE (blockOf (blocks, heading + 3), nullptr) << "the VAT tab";
             EXPECT_TRUE (cash->texts[0].isNotEmpty());
             EXPECT_NE (cash->texts[0], cheque->texts[0]);
             // Keeps the bottom of the last table part between the two headings. Comparing heights
             // alone works because the report was expected to fit on one page.
             int cashTableBottom = 0;
             for (const auto& b : blocks)
                 if (b.checkpoint == PagedPrint::tableMark && b.area.getY() > cash->area.getY()
                     && b.area.getY() < cheque->area.getY())
                     cashTableBottom = b.area.getBottom();
             EXPECT_GT (cashTableBottom, 0);
             EXPECT_GE (cheque->area.getY(), cashTableBottom);
             EXPECT_LT (cheque->area.getY() - cashTableBottom, 20) << "right after the table";
         }},
        {"a cash table longer than a page", 1,
         [] (ClosingPrintTest& t)
         {
             // Enough rows to run the table past the first page; each is 10.00 plus 22 %, paid
             // with 12.20.
             for (int i = 0; i < 70; ++i)
                 t.invoice (2, t.daysAgo (2), "1", "10.00", general, "12.20");
         },
         "Nova Gorica",
         [] (const std::vector<PagedPrint::Placed>& blocks, int pages, const ClockBracket&)
         {
             EXPECT_GT (pages, 1);
             int headings = 0;
             for (const auto& b : blocks)
                 headings += b.checkpoint == heading ? 1 : 0;
             // The table continues on the next page without repeating the tab's heading.
             EXPECT_EQ (headings, 1);
             const int cashEnds = lastTablePageOf (blocks, 0);
             // Counted from 0, so anything above 0 means that the table ended on a later page than
             // the first.
             EXPECT_GT (cashEnds, 0);
             ASSERT_NE (blockOf (blocks, heading + 3), nullptr);
             EXPECT_EQ (blockOf (blocks, heading + 3)->page, cashEnds) << "the VAT tab starts where cash ends";
             EXPECT_EQ (blockOf (blocks, title)->page, 0);
         }},
        {"the other invoices, a company without a place", 2,
         [] (ClosingPrintTest& t) { t.invoice (5, t.daysAgo (1), "1", "100.00", exempt, "0"); }, "",
         [] (const std::vector<PagedPrint::Placed>& blocks, int, const ClockBracket& printing)
         {
             EXPECT_EQ (blockOf (blocks, title)->texts[0], TRANS ("PregledCashReport_Fakture"));
             // Without a place in the company's data, a translated text stands in front of the
             // date instead.
             EXPECT_TRUE (printing.shows (blockOf (blocks, signatures)->texts[1],
                                          TRANS ("Print_Racun_Kraj_manjka") + ", %Y-%m-%d"));
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one database, so the documents of the previous case are removed.
        // Otherwise its rows would fill tabs that this case expects to be empty.
        db.exec ("DELETE FROM postavka");
        db.exec ("DELETE FROM racun");
        c.documents (*this);
        setPlace (c.place);
        // Opened only after the rows and the place are stored. Premises 3 and register 5 are the
        // defaults of invoice(), so the window covers the documents just written.
        CashFinalize window (c.mode, 3, 5);
        int counted = 0;
        const auto blocks = printed (window, counted);
        ASSERT_FALSE (blocks.empty());
        // Confirms that the blocks kept as pass 1 really come from the drawing and not from a
        // count.
        EXPECT_TRUE (blocks.front().drawn);
        int pages = 0;
        for (const auto& b : blocks)
        {
            pages = juce::jmax (pages, b.page + 1);
            if (b.checkpoint == PagedPrint::footerMark)
            {
                // The footer names the total from the counting pass, so both passes must break
                // pages alike. On the last of three pages b.page is 2 and the text is that of page
                // 3 of 3.
                EXPECT_EQ (b.texts[0], myPrint::getFooterText (b.page + 1, counted, true));
            }
        }
        EXPECT_EQ (pages, counted);
        c.check (blocks, pages, printing);

        const auto rendering = GhostscriptPeer::render (myPS::getPreviewFile ("blagajna"));
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_EQ (rendering.pages.size(), pages);
        EXPECT_GT (rendering.pages[0].getWidth(), rendering.pages[0].getHeight()) << "landscape";
        // Each text that is not blank must have at least one dark pixel inside its area. The area
        // is clipped to the page first, so a text placed wholly outside leaves nothing to scan and
        // fails.
        for (const auto& b : blocks)
            for (int i = 0; i < b.texts.size() && i < b.textAreas.size(); ++i)
                if (b.texts[i].trim().isNotEmpty())
                {
                    bool ink = false;
                    const auto r = b.textAreas[i].getIntersection (rendering.pages[b.page].getBounds());
                    for (int y = r.getY(); y < r.getBottom() && !ink; ++y)
                        for (int x = r.getX(); x < r.getRight() && !ink; ++x)
                            ink = rendering.pages[b.page].getPixelAt (x, y).getBrightness() < 0.5f;
                    EXPECT_TRUE (ink) << "no ink under \"" << b.texts[i] << "\"";
                }
    }
}

TEST_F (ClosingPrintTest, aHeadingThatDoesNotFitAtThePageFootOpensTheNextPageWithItsTable)
{
    // The page is made lower until the first heading no longer fits below the title.
    for (int i = 0; i < 3; ++i)
        invoice (2, daysAgo (2), "1", "10.00", general, "12.20");
    CashFinalize window (1, 3, 5);
    auto device = myPS::initMemory (1, "count");
    auto settings = options();
    const auto full = device->getPageArea (true);
    // Lowering the page one unit at a time stops at the first height where the heading moves,
    // which is the tightest case: one unit more and it still fitted.
    for (int height = full.getHeight(); height > 100; --height)
    {
        const auto area = full.withHeight (height);
        // This test calls printReport directly and uses every recorded block without looking at
        // the pass, so blocks of the previous height have to go.
        seen.clear();
        const int pages = window.printReport (area, device.get(), settings, nullptr, -1);
        std::vector<PagedPrint::Placed> blocks;
        for (const auto& s : seen)
            blocks.push_back (s.placed);
        const auto *cash = blockOf (blocks, heading), *top = blockOf (blocks, title);
        ASSERT_NE (cash, nullptr);
        ASSERT_NE (top, nullptr);
        // While heading and title share a page the height is still too generous, and the loop goes
        // on.
        if (cash->page > top->page)
        {
            EXPECT_LT (cash->area.getY() - area.getY(), 20) << "at the top of the next page";
            // Finds the position of that very block by its address, so that the search for a table
            // starts at the heading and not at the top of the report.
            auto next =
                std::find_if (blocks.begin(), blocks.end(), [&] (const PagedPrint::Placed& b) { return &b == cash; });
            next = std::find_if (next, blocks.end(),
                                 [] (const PagedPrint::Placed& b) { return b.checkpoint == PagedPrint::tableMark; });
            ASSERT_NE (next, blocks.end());
            EXPECT_EQ (next->page, cash->page) << "its table follows it";
            EXPECT_GE (next->area.getY(), cash->area.getBottom());
            // Pages count from 0, so the signatures belong on pages - 1, the last one.
            EXPECT_EQ (blockOf (blocks, signatures)->page, pages - 1);
            return;
        }
    }
    // Reached only if no height pushed the heading over; without it the test would pass having
    // checked nothing.
    FAIL() << "the heading always fitted";
}
