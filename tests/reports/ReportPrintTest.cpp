/*
 * Prints the report window's contents to PostScript previews, renders them with Ghostscript and
 * examines the pixels. Printing has a counting pass, which the tests can run alone on an in-memory
 * target, and a drawing pass that writes the preview file; several tests check that both give the
 * same number of pages. Page numbers are proved by comparing footer bands with footers drawn
 * separately. The fixture replaces global hooks for the viewer, the page target and the company
 * data, so its teardown has to put them back.
 */
#include "ReportWindowFixture.h"

#include "print/PrintSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintTargetFactory.h"

namespace
{
    // Previews go to a temporary folder of the test's own, and the company data is fixed so that
    // page headers do not depend on the database.
    class ReportPrintTest : public ReportWindowTest
    {
    protected:
        void SetUp() override
        {
            ReportWindowTest::SetUp();
            ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
            // createTempFile only finds an unused name; the folder itself must still be created.
            folder = juce::File::createTempFile ("mostrel-report-print");
            folder.createDirectory();
            SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // Reports success without opening anything, so that a preview starts no viewer on the
            // desktop.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();
            myPrint::companySource = []
            {
                myPrint::Company c;
                c.ime = "Vinarstvo Mostrel";
                c.dolgoime = "Mostrel d.o.o.";
                c.naslov = "Vinska cesta 1";
                c.posta = "1000 Ljubljana";
                c.davcna = "SI 12345678";
                c.naselje = "Ljubljana";
                return c;
            };
        }

        // The hooks are static and outlive the test, so they are reset here before the base
        // fixture goes.
        void TearDown() override
        {
            myPrint::companySource = nullptr;
            PrintTargetFactory::install ({});
            DesktopViewer::setOpener ({});
            folder.deleteRecursively();
            ReportWindowTest::TearDown();
        }

        // The printname must stay "report", because the tests look the preview up under that name.
        static MostrelPrintSettings previewSettings (int copies = 1)
        {
            MostrelPrintSettings s;
            s.setDefaults ("RecordingReport");
            s.setValue ("preview", true);
            s.setValue ("printname", "report");
            s.setValue ("ncopies", copies);
            return s;
        }

        // The usable area depends on the print settings, so a throwaway target with the same
        // settings is asked for it.
        static juce::Rectangle<int> pageArea (MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "probe");
            probe->setPrintSettings (settings);
            return probe->getPageArea (true);
        }

        /** The counting pass alone, on a measuring target. */
        static int count (Porocilo& window, MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "count");
            probe->setPrintSettings (settings);
            return window.printReport (probe->getPageArea (true), probe.get(), settings, nullptr, -1);
        }

        GhostscriptPeer::Rendering printAndRender (Porocilo& window, MostrelPrintSettings& settings)
        {
            pump (50);
            EXPECT_TRUE (window.printAction (settings));
            const auto file = myPS::getPreviewFile ("report");
            EXPECT_TRUE (file.existsAsFile());
            return GhostscriptPeer::render (file);
        }

        /** Footers alone, numbered page of total, drawn as the report window draws them. */
        GhostscriptPeer::Rendering referenceFooters (MostrelPrintSettings& settings, int total)
        {
            // Drawn to a file in the test folder and not to the preview, so it cannot overwrite
            // the pages it is compared with.
            const auto file = folder.getChildFile ("footers.ps");
            {
                auto target = myPS::initFile (file, 0, "footers", true);
                target->setPrintSettings (settings);
                const auto area = target->getPageArea (true);
                target->startDocument (total);
                // The first page needs no newPage; after that the call takes the preceding page's
                // number, so a total of 3 gives newPage (1) and newPage (2).
                for (int page = 1; page <= total; ++page)
                {
                    if (page > 1)
                        target->newPage (page - 1);
                    auto free = area;
                    // The band is the lowest 5 % of the page area, as in the tests below; height,
                    // font and text must match the window's footer for a pixel comparison to hold.
                    auto footer = free.removeFromBottom ((int) (free.getHeight() * 0.05));
                    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
                    myPrint::printFooter (target.get(), font, footer, target.get(), page, total);
                }
                target->save ({});
            }
            return GhostscriptPeer::render (file);
        }

        // Compares rows from up to, but not including, to over the full width. Images of different
        // width count as different.
        static bool sameRows (const juce::Image& a, const juce::Image& b, int from, int to)
        {
            if (a.getWidth() != b.getWidth())
                return false;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        /** The top of the table's grey header row at the table's left edge, or -1. */
        static int tableHeaderTop (const juce::Image& page, juce::Rectangle<int> area)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                // Looks one pixel inside the left edge. The brightness range takes in the grey
                // fill and leaves out white paper and black text or rules.
                const auto b = page.getPixelAt (area.getX() + 1, y).getBrightness();
                if (b > 0.55f && b < 0.8f)
                    return y;
            }
            return -1;
        }

        static int lastInkedRowAbove (const juce::Image& page, juce::Rectangle<int> area, int bottom)
        {
            // Goes upwards from the row just above bottom. The limit of 0.4 lies below the grey of
            // the table header, so that fill does not count as ink.
            for (int y = bottom; --y >= area.getY();)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (page.getPixelAt (x, y).getBrightness() < 0.4f)
                        return y;
            return -1;
        }

        juce::File folder;
    };

    TEST_F (ReportPrintTest, theSummaryOptionIsOfferedForReportsWithIgnoredRows)
    {
        struct Case
        {
            int ignoredFrom;
            bool summary;
        };
        for (const auto& c : {Case{0, false}, Case{3, true}})
        {
            // Must be set before the window is built, since the window makes its report in the
            // constructor.
            kinds[0].ignoredFrom = c.ignoredFrom;
            Porocilo window;
            prepare (window);
            ASSERT_TRUE (window.buttonAction (8));
            auto* dialog = window.getPrintDialog();
            ASSERT_NE (dialog, nullptr);
            const auto& shown = dialog->getShownOptions();
            EXPECT_EQ (shown.contains ("zbirnik"), c.summary) << c.ignoredFrom;
            EXPECT_TRUE (shown.contains ("lang") && shown.contains ("papersize") && shown.contains ("ncopies"));
            EXPECT_EQ (dialog->getSettings().getStringValue ("printname"), "report");
            EXPECT_EQ (dialog->getSettings().getStringValue ("title"), "report");
            EXPECT_EQ ((int) dialog->getSettings().getValue ("headerstyle").getValue(), 2);

            // The log is emptied so that the message below can only come from this second press,
            // which must report the open dialog.
            log.clear();
            EXPECT_TRUE (window.buttonAction (8));
            EXPECT_TRUE (log.contains ("print okno je se odprto"));
            window.childWindow->closeMW();
            pump();
        }
    }

    TEST_F (ReportPrintTest, twoCopiesOfAThreePageTableAreNumberedOneToThreeEach)
    {
        Porocilo window;
        auto* report = reportOf (window);
        ASSERT_NE (report, nullptr);
        auto settings = previewSettings (2);

        int pages = 0;
        // Searches for a row count that fills exactly three pages, in steps of 10, so the test
        // does not depend on the height of a row. If none is found up to 300, the assertion below
        // stops the test.
        for (int rows = 40; rows <= 300 && pages != 3; rows += 10)
        {
            report->options.rows = rows;
            prepare (window);
            pages = count (window, settings);
        }
        ASSERT_EQ (pages, 3);

        const auto rendering = printAndRender (window, settings);
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        // Two copies of three pages each.
        ASSERT_EQ (rendering.pages.size(), 6) << "the counting and the drawing pass agree";

        const auto area = pageArea (settings);
        const auto footers = referenceFooters (settings, 3);
        ASSERT_EQ (footers.pages.size(), 3);
        // The footer's text, below the band's top where the table's last rule may reach.
        const int footerTop = area.getBottom() - (int) (area.getHeight() * 0.05) + 3;
        for (int page = 0; page < 6; ++page)
        {
            // The remainder maps both copies onto the same three footers: index 4, the fifth
            // sheet, gives 4 % 3 = 1 and must read page 2 of 3.
            EXPECT_TRUE (sameRows (rendering.pages[page], footers.pages[page % 3], footerTop, area.getBottom()))
                << "page " << page + 1 << " is numbered " << page % 3 + 1 << " of 3";
        }

        // Header and title only on the first page of each copy.
        for (int copy = 0; copy < 2; ++copy)
        {
            // Each copy starts at index copy * 3, so the first pages are 0 and 3 and the second
            // pages 1 and 4.
            const int first = tableHeaderTop (rendering.pages[copy * 3], area);
            const int second = tableHeaderTop (rendering.pages[copy * 3 + 1], area);
            // Something at least 100 pixels high must stand above the table here, while on the
            // second page the table starts within 10 pixels of the top.
            EXPECT_GT (first, area.getY() + 100) << "under the page header and the title";
            EXPECT_GE (second, area.getY());
            EXPECT_LT (second, area.getY() + 10) << "the table continues at the top of page 2";
        }
    }

    TEST_F (ReportPrintTest, aReportWithoutRowsStillPrintsHeaderTitleAndPreparer)
    {
        Porocilo window;
        // Nothing was prepared, so the report holds no rows, and still one page is counted.
        ASSERT_NE (reportOf (window), nullptr);
        auto settings = previewSettings();
        EXPECT_EQ (count (window, settings), 1);

        const auto rendering = printAndRender (window, settings);
        ASSERT_EQ (rendering.pages.size(), 1);
        const auto area = pageArea (settings);
        const auto& page = rendering.pages[0];
        const int table = tableHeaderTop (page, area);
        EXPECT_GT (table, area.getY() + 100) << "header and title above the table";
        const int footerTop = area.getBottom() - (int) (area.getHeight() * 0.05);
        // Ink more than 40 pixels below the top of the header row cannot belong to the header
        // row's text; the search stops above the footer so that the page number is not taken for
        // the block.
        EXPECT_GT (lastInkedRowAbove (page, area, footerTop), table + 40) << "the preparer block below it";
    }

    TEST_F (ReportPrintTest, aReportWithItsOwnFormIsHandedThePrint)
    {
        kinds[0].ownPrint = true;
        Porocilo window;
        auto settings = previewSettings();
        // The report prints itself, so the window returns true but writes no preview of its own.
        EXPECT_TRUE (window.printAction (settings));
        EXPECT_EQ (reportOf (window)->ownPrints, 1);
        EXPECT_TRUE (log.contains ("koncno tukaj"));
        EXPECT_FALSE (myPS::getPreviewFile ("report").existsAsFile());
    }

    TEST_F (ReportPrintTest, elementsTallerThanAPageStillGiveAFiniteDocument)
    {
        Porocilo window;
        prepare (window);
        auto settings = previewSettings();
        // The title and the preparer block stand ten borders below what is above them.
        settings.setValue ("border", 100.0);
        // Moving such an element to a new page never makes it fit, so the upper bound shows that
        // paging goes on instead of adding pages without end.
        const int pages = count (window, settings);
        EXPECT_GE (pages, 2);
        EXPECT_LE (pages, 5);
        EXPECT_TRUE (log.contains ("does not fit an empty page"));

        const auto rendering = printAndRender (window, settings);
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        // The drawing pass must place the oversized elements just as the counting pass did.
        EXPECT_EQ ((int) rendering.pages.size(), pages);
    }

    TEST_F (ReportPrintTest, aPrintWithoutTargetOrPagesFails)
    {
        Porocilo window;
        auto settings = previewSettings();
        // An empty factory yields no target, so the print has to stop with the printer message.
        PrintTargetFactory::install ({});
        EXPECT_FALSE (window.printAction (settings));
        EXPECT_EQ (window.getErrorMessage(), juce::translate ("Printer not OK!"));

        // The target is back, so the second failure can only come from asking for zero copies.
        myPS::registerAsPageTarget();
        settings.setValue ("ncopies", 0);
        EXPECT_FALSE (window.printAction (settings));
        EXPECT_FALSE (myPS::getPreviewFile ("report").existsAsFile());
    }
} // namespace
