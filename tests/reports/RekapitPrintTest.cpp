/*
 * Prints the recapitulative statement from the report window and measures the result as pixels. A
 * test inserts invoices, prepares the window for a period, counts the pages on an in-memory
 * target, prints to a preview file and has Ghostscript turn that file into images. The images are
 * reduced to boxes of ink in points, so positions are compared with the page area, and texts by
 * the width they would take in the form's font. The same settings object has to serve the count,
 * the print and the page area, or the three would describe different layouts. Language, company,
 * report types and viewer opener are global state, set before a test and reset after it.
 */
#include "RekapitFixture.h"

#include "data/settings/DataSettingKeys.h"
#include "print/PrintSettingKeys.h"
#include "reports/ReportSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"

#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "reports/Porocilo.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "reports/Rekapit.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "tests/support/TestCompany.h"

namespace
{
    constexpr int scale = 2; // the pages are rendered at 144 dots per inch, two pixels a point

    /** The bands of ink of a page, top to bottom, each as its box in points;
        bands are parted by at least one blank row. */
    juce::Array<juce::Rectangle<int>> inkBands (const juce::Image& page, juce::Range<int> columns = {0, 1 << 20})
    {
        // Rows are scanned in pixels and the boxes are stored in points. The division rounds down
        // and the size gets one point more, so a box of 51 pixels starting at pixel 101 becomes x
        // 50, width 26. Callers therefore allow a tolerance of a point or more.
        juce::Array<juce::Rectangle<int>> bands;
        juce::Rectangle<int> band;
        // Ends the current band, if there is one. Calling it on a run of blank rows adds nothing,
        // because the band is emptied after the first of them.
        auto close = [&]
        {
            if (!band.isEmpty())
                bands.add ({band.getX() / scale, band.getY() / scale, band.getWidth() / scale + 1,
                            band.getHeight() / scale + 1});
            band = {};
        };
        for (int y = 0; y < page.getHeight(); ++y)
        {
            int left = -1, right = -1;
            // The column range is given in points and limited to the page width, so the default
            // end of 1 << 20 simply means the whole width.
            for (int x = columns.getStart() * scale; x < juce::jmin (page.getWidth(), columns.getEnd() * scale); ++x)
                if (page.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            // A row without dark pixels inside the chosen columns parts two bands, even if there
            // is ink elsewhere on that row.
            if (left < 0)
            {
                close();
                continue;
            }
            const juce::Rectangle<int> row (left, y, right - left + 1, 1);
            band = band.isEmpty() ? row : band.getUnion (row);
        }
        // Ink that reaches the last pixel row has no blank row after it, so its band is closed
        // here.
        close();

        // An underscore stands apart from its line by a blank row: it belongs to the line above.
        for (int i = bands.size(); --i >= 1;)
            if (bands[i].getHeight() <= 2 && bands[i].getY() - bands[i - 1].getBottom() <= 2)
            {
                bands.setUnchecked (i - 1, bands[i - 1].getUnion (bands[i]));
                bands.remove (i);
            }
        return bands;
    }

    /** The lines of the form: the ink of the page area (the target's own
        program line stands below it). */
    juce::Array<juce::Rectangle<int>> formLines (const juce::Image& page, juce::Rectangle<int> area)
    {
        auto bands = inkBands (page);
        // Dropping the bands below the area lets the tests count the closing lines back from the
        // end of the array.
        bands.removeIf ([&] (const juce::Rectangle<int>& band) { return band.getBottom() > area.getBottom(); });
        return bands;
    }

    /** The width a text takes in the form's font of that height in millimetres. */
    int widthOf (const juce::String& text, double mm, bool bold = false)
    {
        juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        // The factor 1.5 has to match the height at which the form draws its text, since the tests
        // compare this width with the rendered one to within 3 points. The 12 points given to the
        // constructor are replaced here.
        font.setHeight (1.5f * (float) myPrint::millimetresToPoints (mm));
        font.setBold (bold);
        return juce::roundToInt (font.getStringWidthFloat (text));
    }
} // namespace

// Fixture for the printed form: SetUp directs printing to a folder of its own and registers the
// reports, and the helpers take a test from a period to rendered pages.
class RekapitPrintTest : public RekapitTest
{
protected:
    void SetUp() override
    {
        RekapitTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a machine without
        // Ghostscript reports this one cause.
        ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
        // createTempFile only picks an unused name, so the directory has to be made before the
        // print can write into it.
        folder = juce::File::createTempFile ("mostrel-rekapit");
        folder.createDirectory();
        auto& settings = SettingsStore::current();
        settings.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
        settings.setValue (DataSettingKeys::resourcespath, juce::File (MOSTREL_RESOURCES_DIR).getFullPathName() + "/");
        settings.setValue (DataSettingKeys::folderNw, "");
        // Without stored values for the period, the dates of a test come from the pickers that
        // window() sets and not from an earlier run.
        for (const auto& key : {ReportSettingKeys::porociloUsecalendar, ReportSettingKeys::porociloStartdate,
                                ReportSettingKeys::porociloEnddate})
            settings.removeValue (key);
        // 16 is the type under which registerReportsScreens offers Rekapit, so a new window holds
        // this report without any choice being made.
        settings.setValue (ReportSettingKeys::porociloTip, 16);
        // The opener reports success without starting a viewer, so a preview print just leaves its
        // file behind.
        DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
        myPS::registerAsPageTarget();

        // The language object is shared by the whole process and may already exist from an earlier
        // test. It stays installed after TearDown, so the language is chosen anew for each test.
        if (MostrelLanguage::getInstance() == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        MostrelLanguage::getInstance()->setLanguage (2);

        // The tests repeat these texts when they work out expected widths. The tax number is
        // stored with its country prefix, while the form is expected to print 12345678.
        TestCompany()
            .id (company)
            .ime ("Vinarstvo Mostrel")
            .dolgoime ("Vinarstvo Mostrel d.o.o.")
            .naslov ("Vinska cesta 1")
            .davcna ("SI 12345678")
            .install();

        // Emptying the registry first keeps types registered by an earlier test out of this one.
        PorociloTypes::clear();
        registerReportsScreens();
    }

    void TearDown() override
    {
        // These resets undo the global state of SetUp for tests that run later in the same
        // process. The base class, which SetUp called first, is torn down last.
        PorociloTypes::clear();
        TestCompany::forget();
        PrintTargetFactory::install ({});
        DesktopViewer::setOpener ({});
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        folder.deleteRecursively();
        RekapitTest::TearDown();
    }

    static MostrelPrintSettings previewSettings (double border = 2.0)
    {
        MostrelPrintSettings s;
        s.setDefaults ("Rekapit");
        // Preview mode writes a file instead of using a printer, and printAndRender looks that
        // file up by the print name "report", so the two names have to agree. A larger border
        // leaves a smaller page area.
        s.setValue ("preview", true);
        s.setValue ("printname", "report");
        s.setValue ("ncopies", 1);
        s.setValue ("border", border);
        return s;
    }

    static juce::Rectangle<int> pageArea (MostrelPrintSettings& settings)
    {
        // Asks a target in memory for the area, so the expected positions follow from the same
        // settings as the print and need no fixed paper size.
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

    std::unique_ptr<Porocilo> window (const char* first, const char* last)
    {
        // The end date is the last day of the period, inclusive: 2026-03-31 covers all of March.
        // RekapitTest::load takes the first instant after the period instead. Pressing the prepare
        // button loads the rows, so both dates have to be set before it.
        auto w = std::make_unique<Porocilo>();
        setCalendarDate (*w->getStartPicker(), first);
        setCalendarDate (*w->getEndPicker(), last);
        w->buttonClicked (w->getPrepareButton());
        return w;
    }

    std::unique_ptr<Porocilo> marchWindow() { return window ("2026-03-01", "2026-03-31"); }

    GhostscriptPeer::Rendering printAndRender (Porocilo& w, MostrelPrintSettings& settings)
    {
        pump (50);
        EXPECT_TRUE (w.printAction (settings));
        // A second print in the same test uses the same preview name, so the file has to be
        // rendered before the next print.
        const auto file = myPS::getPreviewFile ("report");
        EXPECT_TRUE (file.existsAsFile());
        // 72 dots per inch times scale gives two pixels a point, which inkBands divides out again.
        // Changing one without the other would move every measured position.
        return GhostscriptPeer::render (file, 72 * scale);
    }

    /** The closing block: declaration, date, signature at the left, then the
        three lines of the strip. */
    void expectClosingLine (const juce::Rectangle<int>& band, int element, juce::Rectangle<int> area)
    {
        // Elements 0 to 2 belong to the left column and 3 to 5 to the strip. The strip's left edge
        // gets one point of tolerance, because a box whose first pixel is 2 * strip - 1 is rounded
        // down to strip - 1.
        const int strip = area.getRight() - myPrint::millimetresToPoints (70.0);
        if (element < 3)
            EXPECT_LE (band.getX(), area.getX() + 2) << "closing line " << element << " starts at the left";
        else
        {
            EXPECT_GE (band.getX(), strip - 1) << "closing line " << element << " in the strip of 70 mm";
            EXPECT_LE (band.getRight(), area.getRight() + 1);
        }
    }

    // Receives the preview files of the test and is deleted with them in TearDown.
    juce::File folder;
};

TEST_F (RekapitPrintTest, theWindowPrintsTheFormOnThePagesItCounted)
{
    // Together with the fixture's shared invoice this gives the two rows expected below.
    line (doc ("second", 0, euRegistered, "2026-03-21 10:00:00"), 5, "1", "10.00");
    auto w = marchWindow();
    auto* report = dynamic_cast<Rekapit*> (w->getReport());
    ASSERT_NE (report, nullptr);
    ASSERT_EQ (report->getNumRows(), 2);

    auto settings = previewSettings();
    const int pages = count (*report, settings);
    EXPECT_EQ (pages, 1);
    // The counting pass has already run the report's print code, so the log is emptied to make
    // sure the text looked for comes from the window's print.
    log.clear();
    const auto rendering = printAndRender (*w, settings);
    EXPECT_TRUE (log.contains ("koncno tukaj")) << "the report prints its own form";
    ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_EQ ((int) rendering.pages.size(), pages);

    const auto area = pageArea (settings);
    const auto lines = formLines (rendering.pages[0], area);
    // the form's mark, two title lines, the period, tax number, name, address,
    // representative, table heading; the table; the six closing lines
    ASSERT_GE (lines.size(), 9 + 1 + 6);

    EXPECT_LE (lines[0].getX(), area.getX() + 2) << "the form's mark at the top left";
    EXPECT_NEAR (lines[0].getWidth(), widthOf ("Obrazec RP-O", 2.0), 3) << "untranslated";
    // A line is centred when its distances from the left and right edges of the area agree to
    // within 3 points.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR (lines[i].getX() - area.getX(), area.getRight() - lines[i].getRight(), 3)
            << "title line " << i << " centred";
    // The rendering holds pixels and not text, so the wording is checked by its width. A wrong
    // last day such as 01.04.2026 would have much the same width, so the exact day is pinned down
    // in RekapitTest.
    EXPECT_NEAR (lines[3].getWidth(),
                 widthOf (juce::translate ("obrazec_RPO_zbirno2") + "01.03.2026"
                              + juce::translate ("obrazec_RPO_zbirno3") + "31.03.2026",
                          3.0, true),
                 3)
        << "the period ends on the 31st";
    EXPECT_NEAR (lines[4].getWidth(), widthOf (juce::translate ("obrazec_RPO_id_ddv") + "12345678", 2.5), 3)
        << "the tax number without its country prefix";
    EXPECT_NEAR (lines[5].getWidth(), widthOf (juce::translate ("obrazec_RPO_naziv") + "Vinarstvo Mostrel d.o.o.", 2.5),
                 3);
    EXPECT_NEAR (lines[6].getWidth(), widthOf (juce::translate ("obrazec_RPO_naslov") + "Vinska cesta 1", 2.5), 3);
    for (int i = 4; i <= 7; ++i)
        EXPECT_LE (lines[i].getX(), area.getX() + 2) << "company line " << i << " at the left";

    const int indent = myPrint::millimetresToPoints (5.0);
    // Caption and currency stand on one row and so form a single band: its left edge belongs to
    // the caption and its right edge to the currency.
    EXPECT_NEAR (lines[8].getX(), area.getX() + indent, 2) << "the table heading indented";
    EXPECT_NEAR (lines[8].getRight(), area.getRight() - indent, 2) << "the currency on the same line, at the right";

    // Counted from the end, because the number of bands the table produces is not fixed.
    for (int i = 0; i < 6; ++i)
        expectClosingLine (lines[lines.size() - 6 + i], i, area);
    // With two rows the form ends well above the foot, so ink in the lowest quarter of the area
    // could only be something like a footer.
    EXPECT_LT (lines.getLast().getBottom(), area.getBottom() - area.getHeight() / 4)
        << "nothing at the foot: no footer, no page number";
}

TEST_F (RekapitPrintTest, aTableEndingNearTheFootMovesTheRestOfTheClosingBlockToTheNextPage)
{
    auto w = marchWindow();
    auto settings = previewSettings();
    const auto area = pageArea (settings);

    // More rows until the closing block leaves the first page altogether.
    int splits = 0;
    // Each round adds one invoice and prepares the report again, so round n prints n + 2 rows: the
    // shared invoice and n + 1 new ones. The 200 rounds are a limit in case the block does not
    // leave the first page.
    for (int n = 0; n < 200; ++n)
    {
        line (doc ("row " + std::to_string (n), 0, euRegistered, "2026-03-12 10:00:00"), 5, "1", "1.00");
        w->buttonClicked (w->getPrepareButton());
        auto* report = w->getReport();
        const int pages = count (*report, settings);
        // As long as everything fits on one page, the count is enough and nothing is rendered.
        if (pages == 1)
            continue;
        ASSERT_EQ (pages, 2);

        SCOPED_TRACE (n);
        const auto rendering = printAndRender (*w, settings);
        ASSERT_EQ (rendering.pages.size(), 2) << "the counting and the drawing pass agree";
        // The signature line and the strip's first line may touch: the left
        // column and the strip are read apart.
        const int strip = area.getRight() - myPrint::millimetresToPoints (70.0);
        auto below = [&] (juce::Array<juce::Rectangle<int>> bands)
        {
            bands.removeIf ([&] (const juce::Rectangle<int>& band) { return band.getBottom() > area.getBottom(); });
            return bands;
        };
        const auto left = below (inkBands (rendering.pages[1], {0, strip - 2}));
        // Starts one point before the strip, the same tolerance as in expectClosingLine.
        const auto right = below (inkBands (rendering.pages[1], {strip - 1, area.getRight() + 2}));
        ASSERT_FALSE (right.isEmpty()) << "the strip's lines, in the right-hand 70 mm, end the block";
        ASSERT_LE (left.size(), 3) << "only the closing block on the second page";
        ASSERT_LE (right.size(), 3);
        // The elements keep their order, so once a left line has moved, the whole strip has to
        // follow it. If the date is the first element that does not fit, page two holds two left
        // lines and three strip lines, five in all.
        if (!left.isEmpty())
        {
            EXPECT_EQ (right.size(), 3) << "the block goes on from the element that did not fit";
            EXPECT_LT (left.getLast().getY(), right.getFirst().getY()) << "the strip follows the left lines";
            for (auto& band : left)
                EXPECT_LE (band.getX(), area.getX() + 2);
        }
        const auto opening = left.isEmpty() ? right.getFirst() : left.getFirst();
        EXPECT_LT (opening.getY(), area.getY() + myPrint::millimetresToPoints (15.0))
            << "the element that did not fit opens the page";
        const int moved = left.size() + right.size();
        ++splits;
        // All six elements are on page two. More rows would carry the table itself over, and the
        // limits of three bands a column would no longer hold.
        if (moved == 6)
            break;
    }
    EXPECT_GE (splits, 2) << "the block split at more than one element";
}

TEST_F (RekapitPrintTest, aLongTableRunsOverPagesWithoutRepeatingTheFirstPageBlock)
{
    for (int n = 0; n < 150; ++n)
        line (doc ("row " + std::to_string (n), 0, euRegistered, "2026-03-12 10:00:00"), 5, "1", "1.00");
    auto w = marchWindow();
    // The 150 invoices go to one customer and still give 150 rows, plus the shared invoice.
    ASSERT_EQ (w->getReport()->getNumRows(), 151);

    auto settings = previewSettings();
    const auto area = pageArea (settings);
    const int pages = count (*w->getReport(), settings);
    // Three pages at least, so that there is a middle page that neither opens nor ends the form.
    ASSERT_GE (pages, 3);
    const auto rendering = printAndRender (*w, settings);
    ASSERT_EQ ((int) rendering.pages.size(), pages) << "the counting and the drawing pass agree";

    const auto first = formLines (rendering.pages[0], area);
    ASSERT_GE (first.size(), 10);
    EXPECT_NEAR (first[0].getWidth(), widthOf ("Obrazec RP-O", 2.0), 3);
    for (int page = 1; page < pages; ++page)
    {
        SCOPED_TRACE (page);
        const auto lines = formLines (rendering.pages[page], area);
        // The band is compared with three times the width of the form's mark. A repeated first
        // page block would open with the narrow mark and fail.
        ASSERT_FALSE (lines.isEmpty());
        // A table row (wider than the form's mark) at the very top.
        EXPECT_GT (lines[0].getWidth(), widthOf ("Obrazec RP-O", 2.0) * 3)
            << "the table, not the form's mark, opens the page";
        EXPECT_LT (lines[0].getY(), area.getY() + 20);
    }
    const auto last = inkBands (rendering.pages[pages - 1],
                                {area.getRight() - myPrint::millimetresToPoints (70.0) - 1, area.getRight() + 2});
    // At least three and not exactly three, since table rows that end on this page also leave ink
    // in these columns.
    ASSERT_GE (last.size(), 3);
}

TEST_F (RekapitPrintTest, withoutRowsTheFormStillHasItsFirstPageAndClosingBlocks)
{
    // The fixture's documents are dated in March and April 2026, so January lists nothing.
    auto w = window ("2026-01-01", "2026-01-31");
    ASSERT_EQ (w->getReport()->getNumRows(), 0);
    auto settings = previewSettings();
    EXPECT_EQ (count (*w->getReport(), settings), 1);
    const auto rendering = printAndRender (*w, settings);
    ASSERT_EQ (rendering.pages.size(), 1);
    const auto area = pageArea (settings);
    const auto lines = formLines (rendering.pages[0], area);
    // The nine opening lines and six closing lines remain; the first test asks for one more, for
    // the table.
    ASSERT_GE (lines.size(), 9 + 6);
    EXPECT_NEAR (lines[0].getWidth(), widthOf ("Obrazec RP-O", 2.0), 3);
    EXPECT_NEAR (lines[8].getRight(), area.getRight() - myPrint::millimetresToPoints (5.0), 2);
    for (int i = 0; i < 6; ++i)
        expectClosingLine (lines[lines.size() - 6 + i], i, area);
}

TEST_F (RekapitPrintTest, elementsTallerThanAPageStillEndTheDocument)
{
    line (doc ("second", 0, euRegistered, "2026-03-21 10:00:00"), 5, "1", "10.00");
    auto w = marchWindow();
    // Borders this wide leave less height than some elements need. A page break alone cannot make
    // such an element fit, so the print has to move on regardless.
    for (double border : {60.0, 100.0})
    {
        SCOPED_TRACE (border);
        auto settings = previewSettings (border);
        log.clear();
        const int pages = count (*w->getReport(), settings);
        EXPECT_GE (pages, 1);
        // The upper limit catches a layout that keeps starting new pages for the same element.
        EXPECT_LE (pages, 60);
        const auto rendering = printAndRender (*w, settings);
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        EXPECT_EQ ((int) rendering.pages.size(), pages);
    }
}

TEST_F (RekapitPrintTest, aPrintInEnglishLeavesTheInterfaceSlovenian)
{
    auto w = marchWindow();
    auto settings = previewSettings();
    // The language is set for this print alone, while the interface stays with language 2 from
    // SetUp.
    settings.setValue ("lang", 3);
    const auto area = pageArea (settings);
    const auto rendering = printAndRender (*w, settings);
    ASSERT_EQ (rendering.pages.size(), 1);
    const auto lines = formLines (rendering.pages[0], area);
    ASSERT_GE (lines.size(), 9 + 6);
    // The English text is written out, because juce::translate still gives the Slovenian one at
    // this point.
    EXPECT_NEAR (lines[5].getWidth(), widthOf ("Name: Vinarstvo Mostrel d.o.o.", 2.5), 3) << "the English caption";
    EXPECT_NEAR (lines[3].getWidth(), widthOf ("for the period from 2026-03-01 to 2026-03-31", 3.0, true), 3)
        << "the English dates";

    // The current language number and the active translations are separate state, so both are
    // checked after the print.
    EXPECT_EQ (MostrelLanguage::getInstance()->getCurrent(), 2);
    EXPECT_EQ (juce::translate ("obrazec_RPO_naziv"), "Naziv: ");
}
