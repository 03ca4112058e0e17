/*
 * Prints the list of issued documents and checks the page layout in two ways: by the blocks that
 * the print passes record, and by the ink on the pages that Ghostscript renders from the preview
 * file. The fixture installs the print target and the company data, listOf() loads a browser for
 * 2024, and a test then prints it in full or runs a counting pass alone. One test checks a short
 * list on a single page; the other adds rows until the totals move to a second page.
 */
#include "tests/invoices/PrintFixture.h"

#include "data/values/Decimal.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "ui/UiSettingKeys.h"
#include "ui/printdialog/PrintTargetFactory.h"

#include <set>

namespace
{
    // The values are the checkpoint numbers that the printed blocks carry. Blocks are looked up by
    // them, so they must change together with the numbers in the printing code.
    enum Block
    {
        headerAt = 1540,
        titleAt = 1547,
        gapAt = 1621,
        headingAt = 1634,
        openAt = 1655,
        intimeAt = 1666,
        paidAt = 1676,
        sumAt = 1698,
        preparedByAt = 1717
    };

    /** Every block after the table, in print order. */
    const std::vector<int> afterTable{1621, 1634, 1644, 1655, 1666, 1676, 1687, 1698, 1711, 1717};

    /** An amount as the totals panels show it. */
    juce::String money (const char* pointText)
    {
        return Decimal::fromText (pointText).toDisplayString2();
    }

    /** The checkpoints of the blocks placed on a page, the footer left out. */
    std::vector<int> checkpointsOn (const std::vector<PagedPrint::Placed>& blocks, int page)
    {
        // The order and any repeats are kept, so comparing the result also catches a block printed
        // twice or out of turn. Pages count from 0.
        std::vector<int> found;
        for (const auto& b : blocks)
            if (b.page == page && b.checkpoint != PagedPrint::footerMark)
                found.push_back (b.checkpoint);
        return found;
    }
} // namespace

/** The issued-documents browser of 2024 printed to preview files. */
class DocumentListPrint : public PrintTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings and hooks added
        // here live within its lifetime.
        PrintTest::SetUp();
        SettingsStore::current().setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");
        myPS::registerAsPageTarget();
        myPrint::companySource = [] { return CompanyRecord::getPodjetje().facts; };
    }

    void TearDown() override
    {
        // This hook and the installed print target are shared by the whole process and would
        // otherwise carry over into the next test.
        myPrint::companySource = nullptr;
        PrintTargetFactory::install ({});
        PrintTest::TearDown();
    }

    static std::unique_ptr<PregledBazeRacun> listOf (int tip)
    {
        auto browser = std::make_unique<PregledBazeRacun> (true);
        // The filter must be complete before reload(). The year matters as well: a type without
        // further conditions would list just the newest document.
        browser->filter.tip = tip;
        browser->filter.leto = 2024;
        browser->reload();
        browser->updateTableContent();
        return browser;
    }

    static MostrelPrintSettings listOptions()
    {
        MostrelPrintSettings s;
        s.setDefaults ("PregledBazeRacun");
        s.setValue ("preview", true);
        // rendered() opens the preview file by this same name.
        s.setValue ("printname", "pregled");
        s.setValue ("ncopies", 1);
        return s;
    }

    /** The blocks of the drawing pass of a print to the preview file. */
    std::vector<PagedPrint::Placed> printed (PregledBazeRacun& browser)
    {
        // An empty trace ensures that the passes read below belong to this print.
        clearTrace();
        auto settings = listOptions();
        EXPECT_TRUE (browser.printAction (settings)) << browser.getErrorMessage();
        const auto drawing = passes (true);
        // Without a drawing pass the result is empty, so the caller's own checks fail instead of
        // an index going out of range.
        return drawing.empty() ? std::vector<PagedPrint::Placed>() : passBlocks (drawing[0]);
    }

    /** The blocks of a counting pass alone: nothing drawn, no file. */
    std::vector<PagedPrint::Placed> counted (PregledBazeRacun& browser)
    {
        clearTrace();
        auto settings = listOptions();
        auto device = PrintTargetFactory::create (settings);
        EXPECT_NE (device, nullptr);
        // The ASSERT macros need a function returning void, so a missing device is recorded above
        // and the function is left by hand.
        if (device == nullptr)
            return {};
        browser.printReport (device->getPageArea (true), device.get(), settings, nullptr, -1);
        return passBlocks (0);
    }

    static GhostscriptPeer::Rendering rendered() { return GhostscriptPeer::render (myPS::getPreviewFile ("pregled")); }
};

TEST_F (DocumentListPrint, aShortListIsOnePageEndingInTheTotalsAndTheirSums)
{
    // Types 0 and 2 are the two that filter type 3 combines, so the list has two rows.
    document (0, 30, 2, 1);
    document (2, 41, 2, 1);
    auto browser = listOf (3);
    ASSERT_EQ (browser->getNumRows(), 2);
    // The panel texts are set by hand after loading, so the printed sums follow from these figures
    // and not from the documents.
    browser->openTotal = money ("100");
    browser->openVat = money ("22");
    browser->intimeTotal = money ("50");
    browser->intimeVat = money ("11");
    browser->paidTotal = money ("50");
    browser->paidVat = money ("11");

    const auto blocks = printed (*browser);
    const auto drawing = passes (true);
    ASSERT_EQ (drawing.size(), 1u);
    EXPECT_EQ (pagesOf (drawing[0]), 1);

    auto expected = afterTable;
    expected.insert (expected.begin(), {headerAt, titleAt, PagedPrint::tableMark});
    EXPECT_EQ (checkpointsOn (blocks, 0), expected);

    // The title names the combined type of the filter.
    const auto* titleBlock = blockOf (blocks, titleAt);
    ASSERT_NE (titleBlock, nullptr);
    const auto titleText = titleBlock->texts.joinIntoString (" ");
    for (auto* key : {"PregledRacunov_printtitle", "Invoice", "OtherInvoice"})
        EXPECT_TRUE (titleText.contains (juce::translate (key))) << key << " in " << titleText;

    struct Row
    {
        int checkpoint;
        juce::StringArray texts; // sum, label, VAT, amount
    };
    // The sums are worked out from the panel texts: 100 + 22 = 122 open, 50 + 11 = 61 for each of
    // the other two, and 122 + 61 + 61 = 244 in the last row, with 44 VAT and 200 in the amount
    // column.
    const Row rows[] = {
        {headingAt, {TRANS ("Vsota"), TRANS ("Stanje racuna"), TRANS ("Vat"), TRANS ("Total")}},
        {openAt, {money ("122"), TRANS ("OpenTotal"), money ("22"), money ("100")}},
        {intimeAt, {money ("61"), TRANS ("IntimeTotal"), money ("11"), money ("50")}},
        {paidAt, {money ("61"), TRANS ("PaidTotal"), money ("11"), money ("50")}},
        {sumAt, {money ("244"), TRANS ("Vsota"), money ("44"), money ("200")}},
    };

    const auto rendering = rendered();
    ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_EQ (rendering.pages.size(), 1);
    const auto& page = rendering.pages[0];

    int lastY = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.checkpoint);
        const auto* row = blockOf (blocks, r.checkpoint);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->texts, r.texts) << row->texts.joinIntoString ("|");
        EXPECT_GT (row->area.getY(), lastY) << "the rows stand one below the other";
        lastY = row->area.getY();

        // On the row's own line: the sum at the right edge, the label in the
        // fourth column from the right.
        const auto a = row->area;
        // In a row 1000 wide, the first box covers 900 to 1000, and the second starts 480 from the
        // right edge and covers 520 to 600.
        EXPECT_TRUE (inkIn (page, a.withTrimmedLeft ((int) (0.9 * a.getWidth()))));
        EXPECT_TRUE (
            inkIn (page, a.withX (a.getRight() - (int) (0.48 * a.getWidth())).withWidth ((int) (0.08 * a.getWidth()))));
    }
    for (int checkpoint : {(int) headerAt, (int) titleAt, PagedPrint::tableMark, (int) preparedByAt})
    {
        const auto* block = blockOf (blocks, checkpoint);
        ASSERT_NE (block, nullptr) << checkpoint;
        EXPECT_TRUE (inkIn (page, block->area)) << checkpoint;
    }
}

TEST_F (DocumentListPrint, aTableEndingNearTheFootMovesTheRestOfTheTotalsToTheNextPage)
{
    auto browser = listOf (3);
    std::set<int> firstMoved;
    // One more document per round pushes the totals down until the gap is the first block to move.
    // The limit of 200 ends the loop if that does not happen, and the check after it then fails.
    for (int rows = 1; rows <= 200 && firstMoved.count (gapAt) == 0; ++rows)
    {
        document (0, 30, 2, 0);
        browser->reload();
        const auto blocks = counted (*browser);
        if (checkpointsOn (blocks, 1).empty())
            continue;
        SCOPED_TRACE (rows);

        // The table fits the first page: what moves is the rest of the block.
        const auto first = checkpointsOn (blocks, 0);
        // The table mark appears once on the first page, so the break lies after the table and not
        // inside it.
        ASSERT_EQ (std::count (first.begin(), first.end(), PagedPrint::tableMark), 1);
        const auto next = checkpointsOn (blocks, 1);
        const auto from = std::find (afterTable.begin(), afterTable.end(), next.front());
        ASSERT_NE (from, afterTable.end()) << next.front();
        EXPECT_EQ (next, std::vector<int> (from, afterTable.end())) << "no header, title or heading again";
        // Together the two pages must hold the whole block without loss or repeat. If page two
        // starts at 1676, which has index 5, the first page must end in the five entries 1621 to
        // 1666.
        EXPECT_EQ (std::vector<int> (first.end() - (from - afterTable.begin()), first.end()),
                   std::vector<int> (afterTable.begin(), from));

        // At the top of the free area, where the header stands on the first page.
        const auto* top = blockOf (blocks, headerAt);
        ASSERT_NE (top, nullptr);
        for (const auto& b : blocks)
            if (b.page == 1 && b.checkpoint == next.front())
            {
                // The second page has no header, so the moved block takes the height at which the
                // header starts on the first.
                EXPECT_EQ (b.area.getY(), top->area.getY());
            }
        firstMoved.insert (next.front());
    }
    ASSERT_EQ (firstMoved.count (gapAt), 1u) << "the 9 mm gap itself moves at last";
    EXPECT_GE (firstMoved.size(), 2u) << "a page also breaks inside the totals block";

    // The printed pages agree: the second starts with the gap, nothing above it.
    const auto blocks = printed (*browser);
    // The browser still holds the row count that ended the loop, so the drawing pass must break
    // where the counting pass did.
    EXPECT_EQ (checkpointsOn (blocks, 1), afterTable);
    const auto rendering = rendered();
    ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_EQ (rendering.pages.size(), 2);
    const auto* moved = blockOf (blocks, gapAt);
    ASSERT_NE (moved, nullptr);
    const auto& second = rendering.pages[1];
    // Everything from the top edge to the bottom of the gap must stay blank; the heading row is
    // the first ink expected.
    EXPECT_FALSE (inkIn (second, {0, 0, second.getWidth(), moved->area.getBottom()}));
    const auto* row = blockOf (blocks, headingAt);
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (inkIn (second, row->area));
}
