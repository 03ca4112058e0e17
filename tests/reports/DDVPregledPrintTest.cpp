/*
 * Prints the VAT return through the report window into a PostScript preview, renders that with
 * Ghostscript and checks the layout from the ink on the pages. The fixture sets up company,
 * settings, report types and print target, and clears the process-wide ones again in TearDown. A
 * test counts the pages with count, prints with printAndRender and turns each page into boxes with
 * bodyLines, which leaves out header and footer. No text is recognised; lines are identified by
 * their order, height, width and position, so adding or moving an element of the form shifts the
 * indices used here.
 */
#include "VatReturnFixture.h"

#include "print/PrintSettingKeys.h"
#include "reports/ReportSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "records/CompanyRecord.h"
#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "reports/DDVPregled.h"
#include "reports/Porocilo.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "tests/support/TestCompany.h"

namespace
{
    constexpr int scale = 2; // the pages are rendered at 144 dots per inch, two pixels a point

    /** The bands of ink between two heights of a page (in points), top to bottom,
        each as its box in points; bands are parted by at least one blank row. */
    juce::Array<juce::Rectangle<int>> inkBands (const juce::Image& page, int top, int bottom)
    {
        // Ink is collected in pixels, row by row, and converted to points when a band ends. The 1
        // added after the division keeps a band one pixel high from becoming an empty box: a band
        // starting at pixel 21 and 20 pixels high becomes y 10, height 11.
        juce::Array<juce::Rectangle<int>> bands;
        juce::Rectangle<int> band;
        for (int y = top * scale; y < juce::jmin (page.getHeight(), bottom * scale); ++y)
        {
            int left = -1, right = -1;
            for (int x = 0; x < page.getWidth(); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            if (left < 0)
            {
                if (!band.isEmpty())
                    bands.add ({band.getX() / scale, band.getY() / scale, band.getWidth() / scale + 1,
                                band.getHeight() / scale + 1});
                band = {};
                continue;
            }
            const juce::Rectangle<int> row (left, y, right - left + 1, 1);
            band = band.isEmpty() ? row : band.getUnion (row);
        }
        // A band that reaches the last scanned row has no blank row after it to close it, so it is
        // added here.
        if (!band.isEmpty())
            bands.add (
                {band.getX() / scale, band.getY() / scale, band.getWidth() / scale + 1, band.getHeight() / scale + 1});

        // An underscore stands apart from its line by a blank row: it belongs to the line above.
        for (int i = bands.size(); --i >= 1;)
            if (bands[i].getHeight() <= 2 && bands[i].getY() - bands[i - 1].getBottom() <= 2)
            {
                bands.setUnchecked (i - 1, bands[i - 1].getUnion (bands[i]));
                bands.remove (i);
            }
        return bands;
    }
    /** The texts of a translation file while it lives. */
    struct Texts
    {
        explicit Texts (const char* name)
        {
            const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name);
            // The mappings are global to the process and JUCE takes ownership of the pointer,
            // hence the release. Setting nullptr in the destructor deletes them again.
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
        }
        ~Texts() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    class VatReturnPrintTest : public VatReturnTest
    {
    protected:
        void SetUp() override
        {
            VatReturnTest::SetUp();
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test tries to
            // render without Ghostscript.
            ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
            // createTempFile only picks an unused name; the directory itself is made by the next
            // call.
            folder = juce::File::createTempFile ("mostrel-vat-return");
            folder.createDirectory();
            auto& settings = SettingsStore::current();
            settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // A period remembered from earlier use must not reach the window, because the tests
            // choose their own dates.
            for (const auto& key : {ReportSettingKeys::porociloUsecalendar, ReportSettingKeys::porociloStartdate,
                                    ReportSettingKeys::porociloEnddate})
                settings.removeValue (key);
            // Type 15 is the one registered for DDVPregled, so the window opens with the VAT
            // return and the casts of getReport in the tests succeed.
            settings.setValue (ReportSettingKeys::porociloTip, 15);
            // Takes the place of opening the finished file on the desktop and reports success, so
            // printing goes on as if a viewer had been started.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
            myPS::registerAsPageTarget();

            TestCompany()
                .id (this->company)
                .ime ("Vinarstvo Mostrel")
                .dolgoime ("Vinarstvo Mostrel d.o.o.")
                .naslov ("Vinska cesta 1")
                .davcna ("SI 12345678")
                .install();
            myPrint::companySource = [] { return CompanyRecord::getPodjetje().facts; };

            PorociloTypes::clear();
            registerReportsScreens();
        }

        void TearDown() override
        {
            // Registry, company source, print target and viewer are shared by the whole process;
            // left as they are, they would carry over into tests that run later. The base TearDown
            // comes last, mirroring SetUp.
            PorociloTypes::clear();
            myPrint::companySource = nullptr;
            TestCompany::forget();
            PrintTargetFactory::install ({});
            DesktopViewer::setOpener ({});
            folder.deleteRecursively();
            VatReturnTest::TearDown();
        }

        // The name "report" is the one printAndRender later passes to getPreviewFile. The border
        // is the only value the tests vary, and a wider one leaves less room for the form.
        static MostrelPrintSettings previewSettings (double border = 2.0)
        {
            MostrelPrintSettings s;
            s.setDefaults ("DDVPregled");
            s.setValue ("preview", true);
            s.setValue ("printname", "report");
            s.setValue ("ncopies", 1);
            s.setValue ("border", border);
            return s;
        }

        static juce::Rectangle<int> pageArea (MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "probe");
            probe->setPrintSettings (settings);
            return probe->getPageArea (true);
        }

        /** The counting pass alone, on a measuring target. */
        static int count (PregledBaze& report, MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "count");
            probe->setPrintSettings (settings);
            return report.printReport (probe->getPageArea (true), probe.get(), settings, nullptr, -1);
        }

        /** The report window with the return of July, prepared as the user prepares it. */
        std::unique_ptr<Porocilo> julyWindow()
        {
            // The dates have to be set before the prepare button is pressed, since that click
            // loads the report for the chosen period.
            auto window = std::make_unique<Porocilo>();
            setCalendarDate (*window->getStartPicker(), "2026-07-01");
            setCalendarDate (*window->getEndPicker(), "2026-07-31");
            window->buttonClicked (window->getPrepareButton());
            return window;
        }

        GhostscriptPeer::Rendering printAndRender (Porocilo& window, MostrelPrintSettings& settings)
        {
            pump (50);
            EXPECT_TRUE (window.printAction (settings));
            const auto file = myPS::getPreviewFile ("report");
            EXPECT_TRUE (file.existsAsFile());
            // 72 dots per inch times scale matches the conversion in inkBands. Another resolution
            // here would put every box at the wrong height.
            return GhostscriptPeer::render (file, 72 * scale);
        }

        /** Where the page header ends and the footer begins on every page (points). */
        static juce::Range<int> bodyOf (MostrelPrintSettings& settings)
        {
            auto probe = myPS::initMemory (0, "probe");
            probe->setPrintSettings (settings);
            auto free = probe->getPageArea (true);
            // The footer takes the lowest 5 % of the full area: with a height of 800 points it
            // begins 40 points above the bottom. This has to be worked out before printHeader
            // takes its part from free, or the height would already be smaller.
            const int footerTop = free.getBottom() - (int) (free.getHeight() * 0.05);
            juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
            myPrint::printHeader (probe.get(), nullptr, font, free, probe.get());
            return {free.getY(), footerTop};
        }

        /** The inked lines of each page that begin between its header and footer
            (the header's last descenders reach below what it takes). */
        static std::vector<juce::Array<juce::Rectangle<int>>> bodyLines (const GhostscriptPeer::Rendering& rendering,
                                                                         juce::Range<int> body)
        {
            std::vector<juce::Array<juce::Rectangle<int>>> pages;
            for (auto& page : rendering.pages)
            {
                // Scanning starts at the top of the page and not at the body. Starting at the body
                // would cut the header's descenders off their line and count them as a line of
                // their own; this way they belong to a band that begins above the body and is
                // removed.
                auto lines = inkBands (page, 0, body.getEnd());
                lines.removeIf ([&] (const juce::Rectangle<int>& line) { return line.getY() < body.getStart(); });
                pages.push_back (lines);
            }
            return pages;
        }

        // A member, so the texts are in place before SetUp runs and stay until after TearDown.
        Texts slovenian{"slovensko.txt"};
        juce::File folder;
    };

    TEST_F (VatReturnPrintTest, theWindowPrintsTheFormOnThePagesItCounted)
    {
        auto window = julyWindow();
        auto* report = dynamic_cast<DDVPregled*> (window->getReport());
        ASSERT_NE (report, nullptr);
        ASSERT_EQ (report->getNumRows(), (int) expectedFields().size());

        auto settings = previewSettings();
        // Counted on a measuring target before anything is printed, so the rendered pages can be
        // compared with a number obtained independently of the drawing.
        const int pages = count (*report, settings);
        EXPECT_EQ (pages, 1);
        const auto rendering = printAndRender (*window, settings);
        EXPECT_TRUE (log.contains ("koncno tukaj")) << "the report prints its own form";
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_EQ ((int) rendering.pages.size(), pages);

        const auto area = pageArea (settings);
        // The 38 lines fall into fixed index ranges: 0 to 5 title block and table heading, 6 to 30
        // totals, 31 fields 51 and 52, 32 to 34 the lines at the left, 35 to 37 the strip.
        const auto lines = bodyLines (rendering, bodyOf (settings)).front();
        // title, tax number, name, address, representative, table heading, 25 totals,
        // 51 and 52, declaration, date, signature, and the three lines of the strip
        ASSERT_EQ (lines.size(), 6 + 25 + 1 + 3 + 3) << "each element once";
        EXPECT_GE (lines[0].getHeight(), 10) << "the title first";

        // A band runs from its leftmost to its rightmost ink, so a caption at the left with an
        // amount at the right nearly fills the area, while a caption alone stays short. The 90 %
        // leaves room for margins inside the line.
        const int fullWidth = area.getWidth() * 9 / 10;
        EXPECT_GE (lines[5].getWidth(), fullWidth) << "the table heading left, the currency right";
        int withValue = 0;
        for (int i = 6; i < 31; ++i)
            withValue += lines[i].getWidth() >= fullWidth ? 1 : 0;
        EXPECT_EQ (withValue, 23) << "every total but those of 13 and 14 has its amount at the right";
        EXPECT_GE (lines[31].getWidth(), fullWidth) << "field 51 left, field 52 right";

        // The strip is 70 mm wide and ends at the right edge of the area. The one or two points of
        // tolerance below absorb the rounding from pixels to points.
        const int strip = area.getRight() - myPrint::millimetresToPoints (70.0);
        for (int i = 32; i < 35; ++i)
            EXPECT_LE (lines[i].getX(), area.getX() + 2) << "line " << i << " starts at the left";
        for (int i = 35; i < 38; ++i)
        {
            EXPECT_GE (lines[i].getX(), strip - 1) << "line " << i << " in the strip of 70 mm";
            EXPECT_LE (lines[i].getRight(), area.getRight() + 1);
        }
    }

    TEST_F (VatReturnPrintTest, theTotalsGoOnOnTheNextPageAndTheFirstPageBlockIsNotRepeated)
    {
        auto window = julyWindow();
        auto* report = dynamic_cast<DDVPregled*> (window->getReport());
        ASSERT_NE (report, nullptr);

        auto onePage = previewSettings();
        // The one-page print is the reference for how many lines the form has; the split print has
        // to reach the same number over both pages.
        const auto single = bodyLines (printAndRender (*window, onePage), bodyOf (onePage));
        ASSERT_EQ (single.size(), 1u);

        // Wider borders until the form takes two pages with totals on the second.
        for (double border = 4.0; border < 60.0; border += 2.0)
        {
            auto settings = previewSettings (border);
            // Counting is cheap compared with rendering, so borders that do not give exactly two
            // pages are passed over before anything is printed.
            if (count (*report, settings) != 2)
                continue;
            const auto rendering = printAndRender (*window, settings);
            ASSERT_EQ (rendering.pages.size(), 2) << "the counting and the drawing pass agree";
            const auto pages = bodyLines (rendering, bodyOf (settings));
            // Seven lines follow the totals: fields 51 and 52, three at the left and three in the
            // strip. Only with eight or more on the second page has at least one total moved
            // there.
            if (pages[1].size() <= 7)
                continue; // only what follows the totals moved

            SCOPED_TRACE (border);
            // A title block printed again on the second page would make the sum larger than the
            // single page, and a total dropped at the break would make it smaller.
            EXPECT_EQ (pages[0].size() + pages[1].size(), single[0].size()) << "every element once, none lost";
            EXPECT_GE (pages[0][0].getHeight(), 10) << "the title on the first page";
            EXPECT_LE (pages[1][0].getHeight(), 9) << "a line of totals, not the title, opens the second";
            EXPECT_FALSE (inkBands (rendering.pages[1], 0, bodyOf (settings).getStart()).isEmpty())
                << "the page header on the second page too";
            return;
        }
        // Reached only when no border qualified; without it the test would pass without having
        // checked a page break.
        FAIL() << "no border gave the totals a second page";
    }

    TEST_F (VatReturnPrintTest, blocksTallerThanAPageStillEndTheDocument)
    {
        auto window = julyWindow();
        auto* report = dynamic_cast<DDVPregled*> (window->getReport());
        ASSERT_NE (report, nullptr);
        // A border this wide leaves so little room that some blocks do not fit even an empty page.
        // The page loop still has to move on, and the upper limit of 60 pages catches one that
        // keeps starting new pages for the same block.
        auto settings = previewSettings (100.0);
        const int pages = count (*report, settings);
        EXPECT_GE (pages, 1);
        EXPECT_LE (pages, 60);
        EXPECT_TRUE (log.contains ("does not fit an empty page"));

        const auto rendering = printAndRender (*window, settings);
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        // Counting and drawing have to treat an oversized block alike, or the page numbers would
        // not agree with the pages printed.
        EXPECT_EQ ((int) rendering.pages.size(), pages);
    }
} // namespace
