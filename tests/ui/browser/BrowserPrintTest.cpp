/*
 * Checks that a printed table is split into the same pages when it is counted, drawn and rendered.
 * A browser subclass notes the page layout as it is set, and the tests compare those notes with
 * return values, with y positions and, through Ghostscript, with the ink on the rendered pages.
 * The print calls answer with the place where the next page goes on, or 0 once the table or block
 * is finished, so one result is fed into the next call. Tests that call the table methods directly
 * run printTableInit first, because the later calls work from the layout it leaves behind.
 */
#include "tests/print/GhostscriptPeer.h"
#include "print/PrintSettingKeys.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    /** A browser that notes the page arithmetic of every layout and the
        progress of the statistics block, and can ask for the block. */
    class NotingBrowser : public PregledBaze
    {
    public:
        // Page p starts at row rowsPerPage * p + offset. With 50 rows a page and an offset of -10,
        // page 1 starts at row 40 and page 2 at row 90.
        struct Layout
        {
            // numRows includes the summary row where the layout has one: 100 wines in wineLayout
            // count as 101.
            int rowsPerPage, offset, numRows;
        };
        struct Stats
        {
            // A result of 0 means the block is complete, a positive one is the line to go on from,
            // and -1 means that not even the first line fitted.
            int start, result;
        };

        NotingBrowser (const juce::String& query, const ColumnSpec& layout, bool stats)
            : PregledBaze (query, 0, layout), withStats (stats)
        {
        }

        // The note comes after the base call, because that call fills printLayout.
        int printTableInit (myPrint* t, juce::Rectangle<int> a, juce::Font f, MostrelPrintSettings& s) override
        {
            const int n = PregledBaze::printTableInit (t, a, f, s);
            note();
            return n;
        }

        // The base resize goes through the virtual printTableInit above, which has already noted
        // one entry by the time it returns. Dropping that entry and noting again leaves one entry
        // per page, with the final offset; expectedRows counts on this.
        int printTableResize (myPrint* t, juce::Rectangle<int> a, juce::Font f, int page,
                              MostrelPrintSettings& s) override
        {
            const int n = PregledBaze::printTableResize (t, a, f, page, s);
            layouts.pop_back(); // the layout for the new area, before the page start was kept
            note();
            return n;
        }

        int printTableStats (myPrint* t, juce::Rectangle<int> a, int start, int& y) override
        {
            const int r = PregledBaze::printTableStats (t, a, start, y);
            // The counting pass hands in no target, so the list holds just the drawn stretches,
            // one for each page the block touches.
            if (t != nullptr)
                stats.push_back ({start, r});
            return r;
        }

        bool hasPrintStats() override { return withStats; }

        void note()
        {
            layouts.push_back ({printLayout.rowsperpage, printLayout.rowsperpage_offset, printLayout.numrows});
        }

        bool withStats;
        // In call order: after printAction the entries of the counting pass come first, one per
        // page, then as many again from the drawing pass.
        std::vector<Layout> layouts;
        std::vector<Stats> stats;
    };

    // The measures give this layout a summary row below the wines, so n wines print as n + 1 rows.
    // The shown, codes, widths, measures and kinds arrays are matched by position and end with an
    // empty string or 0, so a column added to one needs its place in the others.
    const ColumnSpec& wineLayout()
    {
        static const char* hidden[] = {"id", ""};
        static const char* shown[] = {"ime", "kolicina", "litri", "cena", ""};
        static const int codes[] = {6, 6, 6, 6, 0};
        static const int widths[] = {20, 8, 8, 8, 0};
        static const char* measures[] = {"ime", "kolicina", "litri", "cena", ""};
        static const int kinds[] = {2, 3, 3, 6, 0};
        static const ColumnSpec layout ("vino_", hidden, shown, codes, widths, measures, kinds);
        return layout;
    }

    // The same columns without measures: no summary row, so n wines are exactly n rows and the
    // page sums stay simple.
    const ColumnSpec& plainLayout()
    {
        static const char* hidden[] = {"id", ""};
        static const char* shown[] = {"ime", "kolicina", "litri", "cena", ""};
        static const int codes[] = {6, 6, 6, 6, 0};
        static const int widths[] = {20, 8, 8, 8, 0};
        static const ColumnSpec layout ("vino_", hidden, shown, codes, widths);
        return layout;
    }

    // The ids run from 1 to 100 without gaps, so the limit is also the number of rows: 0 gives an
    // empty table, and a limit above 100 still gives 100 rows.
    juce::String wines (int count)
    {
        return "SELECT id, ime, kolicina, kolicina * 2 AS litri, kolicina * 3 AS cena FROM vino WHERE id <= "
               + juce::String (count);
    }

    /** Table rows on a rendered page, read from the ink under the grey header
        row at the table's left: every row's first cell text is one band of
        ink at least 3 points high (rules and frame edges are thinner). */
    int rowsOnPage (const juce::Image& page, juce::Rectangle<int> area, int scale)
    {
        const int x0 = (area.getX() + 1) * scale;
        // The lowest twentieth of the area is left out, so ink at the foot of the page is not
        // taken for a row. With an area 700 points high the scan stops 35 points above its bottom,
        // which is 70 pixels at scale 2.
        const int end = (area.getBottom() - (int) (area.getHeight() * 0.05)) * scale;
        auto grey = [&] (int py)
        {
            const auto b = page.getPixelAt (x0, py).getBrightness();
            return b > 0.55f && b < 0.8f;
        };
        auto inked = [&] (int py)
        {
            for (int px = x0; px < (area.getX() + 40) * scale; ++px)
                if (page.getPixelAt (px, py).getBrightness() < 0.4f)
                    return true;
            return false;
        };

        // Moves down to the grey header and then past it. On a page without one y runs to the end
        // and the answer is 0.
        int y = area.getY() * scale;
        while (y < end && !grey (y))
            ++y;
        while (y < end && grey (y))
            ++y;
        int rows = 0, run = 0;
        // The loop takes one step more than it scans: at y == end nothing is inked, so a band that
        // runs into the limit is still closed and counted.
        for (; y <= end; ++y)
        {
            if (y < end && inked (y))
            {
                ++run;
                continue;
            }
            // At scale 2 a band needs 6 pixel lines: a rule 2 points thick gives 4 and is dropped,
            // text 7 points high gives 14 and counts.
            if (run >= 3 * scale)
                ++rows;
            run = 0;
        }
        return rows;
    }

    class BrowserPrint : public UiTest
    {
    protected:
        void SetUp() override
        {
            UiTest::SetUp();
            db.exec ("CREATE TABLE vino (id INT PRIMARY KEY, ime VARCHAR(40) NOT NULL, kolicina INT NOT NULL)");
            // The recursive query counts i from 1 to 100. Wine 7 becomes 'Vino 7' with kolicina 7,
            // from which wines() derives litri 14 and cena 21.
            db.exec ("INSERT INTO vino (id, ime, kolicina) WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1"
                     " FROM n WHERE i < 100) SELECT i, CONCAT('Vino ', i), i FROM n");
            // createTempFile only picks an unused name, so the folder has to be created before the
            // print code can write there.
            folder = juce::File::createTempFile ("mostrel-browser-print");
            folder.createDirectory();
            SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // Reports success without starting a viewer, so a preview can be printed with nothing
            // opening on the desktop.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();
        }

        void TearDown() override
        {
            // The opener is set for the whole program and would outlast this test, so it is
            // cleared here.
            DesktopViewer::setOpener ({});
            folder.deleteRecursively();
            UiTest::TearDown();
        }

        // The defaults go in first so that the values set after them stand. The printname has to
        // match the name printAndRender passes to getPreviewFile, or the preview is not found.
        static MostrelPrintSettings previewSettings()
        {
            MostrelPrintSettings s;
            s.setDefaults ("browserprint");
            s.setValue ("preview", true);
            s.setValue ("printname", "browser");
            s.setValue ("title", "Vina");
            return s;
        }

        // Asks a memory target with the same settings, so the image checks look at the area that
        // count() lays out.
        static juce::Rectangle<int> pageArea (MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "probe");
            probe->setPrintSettings (settings);
            return probe->getPageArea (true);
        }

        /** The counting pass of the print loop: a measuring target, nothing drawn. */
        static int count (PregledBaze& browser, MostrelPrintSettings& settings)
        {
            auto measuring = myPS::initMemory (0, "count");
            measuring->setPrintSettings (settings);
            return browser.printReport (measuring->getPageArea (true), measuring.get(), settings, nullptr, -1);
        }

        /** Prints through the print loop into the preview and renders it. */
        GhostscriptPeer::Rendering printAndRender (PregledBaze& browser, MostrelPrintSettings& settings, int scale)
        {
            pump (50); // the statistics bar counts once the table has settled
            EXPECT_TRUE (browser.printAction (settings));
            const auto file = myPS::getPreviewFile ("browser");
            EXPECT_TRUE (file.existsAsFile());
            // There are 72 points to the inch, so this resolution makes one point exactly scale
            // pixels, as rowsOnPage assumes.
            return GhostscriptPeer::render (file, 72 * scale);
        }

        /** The rows each page should hold, by the page arithmetic noted while
            drawing (the first pass of layouts belongs to the counting pass). */
        static std::vector<int> expectedRows (const NotingBrowser& browser, int pages)
        {
            std::vector<int> rows;
            // Takes the last entries, one per page: with 6 notes and 3 pages the drawing starts at
            // entry 3. There must be at least as many notes as pages, because the unsigned
            // subtraction would wrap.
            const size_t firstDrawn = browser.layouts.size() - (size_t) pages;
            for (int p = 0; p < pages; ++p)
            {
                const auto& l = browser.layouts[firstDrawn + (size_t) p];
                const int first = l.rowsPerPage * p + l.offset;
                // With 101 rows, 50 a page and an offset of -10, page 1 has 101 - 40 = 61 rows
                // left and holds 50, and page 2 holds the remaining 101 - 90 = 11.
                rows.push_back (juce::jlimit (0, l.rowsPerPage, l.numRows - first));
            }
            return rows;
        }

        TestDatabase db{TestDatabase::Contents::empty};
        juce::File folder;
    };

    TEST_F (BrowserPrint, layoutKeepsThePageStartWhenLaterPagesHoldMore)
    {
        NotingBrowser browser (wines (100), plainLayout(), false);
        auto settings = previewSettings();
        juce::Font font (10.0f);

        // 40 rows fit under a page header, 50 on the later pages.
        EXPECT_EQ (browser.printTableInit (nullptr, {0, 0, 500, 14 + 40 * 14}, font, settings), 3);
        // Header and rows are both 14 high at this font size, which is why the heights here are
        // written as 14 + n * 14.
        EXPECT_FLOAT_EQ (browser.printLayout.roww, 14.0f);
        EXPECT_FLOAT_EQ (browser.printLayout.colh, 14.0f);
        int y = 0;
        EXPECT_EQ (browser.printTableFromPage (nullptr, {0, 0, 500, 14 + 40 * 14}, 0, y, settings), 40);

        const juce::Rectangle<int> later{0, 0, 500, 14 + 50 * 14};
        EXPECT_EQ (browser.printTableResize (nullptr, later, font, 1, settings), 3);
        // Page 0 ended at row 40, and 50 * 1 - 10 = 40 makes page 1 start right there. Without the
        // offset it would start at row 50 and ten rows would be lost.
        EXPECT_EQ (browser.printLayout.rowsperpage_offset, -10);
        EXPECT_EQ (browser.printTableFromPage (nullptr, later, 1, y, settings), 90);
        EXPECT_EQ (browser.printTableResize (nullptr, later, font, 2, settings), 3);
        EXPECT_EQ (browser.printTableFromPage (nullptr, later, 2, y, settings), 0);
        // Rows 90 to 99 are left for page 2. The earlier calls have already changed y, so this
        // also shows that it is set from the top of the area and not added to.
        EXPECT_EQ (y, 14 + 10 * 14);
        // Page 3 would start at row 50 * 3 - 10 = 140, beyond the 100 rows.
        EXPECT_EQ (browser.printTableResize (nullptr, later, font, 3, settings), 0) << "the table ended on page 2";

        // An area too low for a single row still puts one row on each page.
        const juce::Rectangle<int> low{0, 0, 500, 20};
        // Below the header only 6 of the 20 units remain, less than a row. Putting none on the
        // page would keep the print from ever advancing, so page 7 takes row 7 and ends at 28,
        // past the area.
        EXPECT_EQ (browser.printTableInit (nullptr, low, font, settings), 100);
        EXPECT_EQ (browser.printTableFromPage (nullptr, low, 7, y, settings), 8);
        EXPECT_EQ (y, 28);
    }

    TEST_F (BrowserPrint, tablesWithoutPrintableRowsHaveNoPages)
    {
        auto settings = previewSettings();
        juce::Font font (10.0f);
        const juce::Rectangle<int> area{0, 0, 500, 700};

        NotingBrowser browser (wines (3), plainLayout(), false);
        // The header and three rows of 14.
        EXPECT_EQ (browser.getPrintTableHeight (juce::Font (10.5f)), 56);
        EXPECT_EQ (browser.printTableInit (nullptr, area, font, settings), 1);

        settings.setValue ("zbirnik", true);
        EXPECT_EQ (browser.printTableInit (nullptr, area, font, settings), 0) << "no partial statistics";
        settings.setValue ("zbirnik", false);

        // Marks the rows the browser already holds, with no reload: they stay in the list but no
        // longer count as printable.
        for (auto* row : browser.getRows())
            row->setAttribute ("deleted", 1);
        EXPECT_EQ (browser.printTableInit (nullptr, area, font, settings), 0);
        int y = 0;
        EXPECT_EQ (browser.printTableFromPage (nullptr, area, 0, y, settings), 0);
        EXPECT_EQ (y, 14) << "the header row alone";
    }

    TEST_F (BrowserPrint, rowModePlacesRowsTallerThanTheAreaAndPassesTheSummaryRowOn)
    {
        NotingBrowser browser (wines (3), wineLayout(), false);
        auto settings = previewSettings();
        juce::Font font (10.0f);
        const juce::Rectangle<int> area{0, 0, 500, 14 + 3 * 14};
        // Four rows at three a page: index 3 is the summary row, which the calls below pass on and
        // then print alone under a repeated header, at 14 + 14 = 28.
        ASSERT_EQ (browser.printTableInit (nullptr, area, font, settings), 2) << "three rows and the summary row";

        int y = 0;
        EXPECT_EQ (browser.printTableFromRow (nullptr, area, 0, y, settings), 3)
            << "the summary row goes to the next page";
        EXPECT_EQ (browser.printTableFromRow (nullptr, area, 3, y, settings), 0);
        EXPECT_EQ (y, 28);

        const juce::Rectangle<int> tiny{0, 0, 500, 16};
        std::vector<int> passedOn;
        // The limit of ten calls ends the loop even if the table never reports its end by
        // returning 0.
        for (int row = 0, calls = 0; calls < 10; ++calls)
        {
            row = browser.printTableFromRow (nullptr, tiny, row, y, settings);
            passedOn.push_back (row);
            if (row == 0)
                break;
        }
        EXPECT_EQ (passedOn, (std::vector<int>{1, 2, 3, 0})) << "one row a call, the summary row last";
    }

    TEST_F (BrowserPrint, hundredRowsPrintThroughThePreviewAsThePageArithmeticSays)
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "gs is missing (package ghostscript)";
        NotingBrowser browser (wines (100), wineLayout(), false);
        auto settings = previewSettings();
        const int scale = 2;
        const auto rendering = printAndRender (browser, settings, scale);
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;

        const int pages = rendering.pages.size();
        ASSERT_GE (pages, 3);
        // Must hold before expectedRows is called, which takes the last notes for the drawn pages.
        ASSERT_EQ (browser.layouts.size(), (size_t) (2 * pages)) << "a counting pass and one drawing pass";
        const auto expected = expectedRows (browser, pages);
        EXPECT_LT (expected[0], expected[1]) << "the page header leaves the first page fewer rows";

        auto area = pageArea (settings);
        int total = 0;
        for (int p = 0; p < pages; ++p)
        {
            EXPECT_EQ (rowsOnPage (rendering.pages[p], area, scale), expected[(size_t) p]) << "page " << p;
            total += expected[(size_t) p];
        }
        EXPECT_EQ (total, 101) << "every row once, and the summary row";
    }

    TEST_F (BrowserPrint, summaryRowThatDoesNotFitGoesAloneToTheNextPage)
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "gs is missing (package ghostscript)";
        auto settings = previewSettings();
        int firstPageRows = 0;
        {
            NotingBrowser probe (wines (100), wineLayout(), false);
            count (probe, settings);
            // The first note is the first page, the one with the page header, so this is the
            // number of rows it can hold.
            firstPageRows = probe.layouts.front().rowsPerPage;
        }

        // As many wines as the first page holds: if that is 40, the summary row is the 41st and
        // has page 2 to itself.
        NotingBrowser browser (wines (firstPageRows), wineLayout(), false);
        const auto rendering = printAndRender (browser, settings, 2);
        ASSERT_EQ (rendering.pages.size(), 2) << rendering.output;
        auto area = pageArea (settings);
        EXPECT_EQ (rowsOnPage (rendering.pages[0], area, 2), firstPageRows);
        EXPECT_EQ (rowsOnPage (rendering.pages[1], area, 2), 1);
    }

    TEST_F (BrowserPrint, statisticsBlockContinuesOnTheNextPage)
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "gs is missing (package ghostscript)";
        auto settings = previewSettings();
        NotingBrowser probe (wines (100), wineLayout(), false);
        count (probe, settings);
        // Both numbers are needed because the first page holds fewer rows than the later ones.
        const int first = probe.layouts[0].rowsPerPage, later = probe.layouts[1].rowsPerPage;

        // The last table page keeps room for at most one of the three lines.
        NotingBrowser browser (wines (first + later - 2), wineLayout(), true);
        const auto rendering = printAndRender (browser, settings, 2);
        ASSERT_EQ (rendering.pages.size(), 3) << rendering.output;

        ASSERT_EQ (browser.stats.size(), 2u) << "the block starts on page 2 and ends on page 3";
        EXPECT_TRUE (browser.stats[0].result == -1 || browser.stats[0].result == 1) << browser.stats[0].result;
        // The second page takes up the block with the very value the first one returned, even if
        // that is -1.
        EXPECT_EQ (browser.stats[1].start, browser.stats[0].result);
        EXPECT_EQ (browser.stats[1].result, 0);
    }

    TEST_F (BrowserPrint, directBlockSplitsWhereALineDoesNotFit)
    {
        NotingBrowser browser (wines (5), wineLayout(), true);
        auto settings = previewSettings();
        juce::Font font (11.0f);
        // Sets up the layout and font that the statistics lines are measured with.
        browser.printTableInit (nullptr, {0, 0, 400, 400}, font, settings);
        int y = 0;
        EXPECT_EQ (browser.printTableStats (nullptr, {0, 0, 400, 400}, 0, y), 0);
        const int threeLines = y;
        ASSERT_GT (threeLines, 0);
        // Room for two lines and one unit more: with lines of 14, threeLines is 42, the height is
        // 29 and the block stops at y 28. The answer 2 is the line the next call starts from.
        EXPECT_EQ (browser.printTableStats (nullptr, {0, 0, 400, threeLines * 2 / 3 + 1}, 0, y), 2);
        EXPECT_EQ (y, 2 * (threeLines / 3));
        // This area starts at 100, so the one remaining line ends at 100 plus its own height.
        EXPECT_EQ (browser.printTableStats (nullptr, {0, 100, 400, 400}, 2, y), 0);
        EXPECT_EQ (y, 100 + threeLines / 3);
        EXPECT_EQ (browser.printTableStats (nullptr, {0, 0, 400, 3}, 0, y), -1)
            << "not even the first line fits: not to be taken for a complete block";
    }

    TEST_F (BrowserPrint, countingAndDrawingGiveTheSamePages)
    {
        auto settings = previewSettings();
        const auto area = pageArea (settings);
        NotingBrowser probe (wines (100), plainLayout(), false);
        count (probe, settings);
        const int perPage = probe.layouts.front().rowsPerPage;

        struct Case
        {
            const char* label;
            int rows;
            int pages;
        };
        // The cases stand on both sides of the page limit. An empty table still makes one page,
        // although printTableInit answers 0 pages for a table without rows.
        const Case cases[] = {
            {"empty", 0, 1}, {"one row", 1, 1}, {"one page", perPage, 1}, {"one row more", perPage + 1, 2}};
        for (const auto& c : cases)
        {
            // A new browser for each case, so no layout is carried over from the one before.
            NotingBrowser browser (wines (c.rows), plainLayout(), false);
            const int counted = count (browser, settings);
            auto target = myPS::initMemory (0, "draw");
            target->setPrintSettings (settings);
            // The document is opened with the counted number of pages, so counting has to come
            // first.
            target->startDocument (counted);
            const int drawn = browser.printReport (area, target.get(), settings, target.get(), counted);
            EXPECT_EQ (counted, c.pages) << c.label;
            EXPECT_EQ (drawn, counted) << c.label;
        }
    }
} // namespace
