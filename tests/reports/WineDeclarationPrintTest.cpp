/*
 * Prints the wine stock declaration onto a recording page and checks it by the shapes that were
 * drawn. FormTarget keeps glyph outlines and rectangles with their page; a text is found again by
 * laying it out in the same font and comparing outlines, so expected strings, heights and weights
 * must match exactly. Tests stock the cellar, load a report, then print it through a helper that
 * first counts the pages and then draws them. The last test goes through the real report window
 * and PostScript output, rendered by Ghostscript.
 */
#include "WineDeclarationFixture.h"

#include "print/PrintSettingKeys.h"
#include "reports/ReportSettingKeys.h"
#include "tests/print/GhostscriptPeer.h"
#include "tests/ui/RecordingTarget.h"

#include "data/settings/SettingsStore.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "reports/Porocilo.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestPartner.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintTargetFactory.h"
#include "tests/support/TestCompany.h"

#include <functional>

namespace
{
    /** The outline of a text on one line in the form's font of that height. */
    juce::Path shapeOf (const juce::String& text, float height, bool bold)
    {
        // The height given here is replaced on the next line; the text is laid out at the origin
        // because only its shape matters later.
        juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        font.setHeight (height);
        font.setBold (bold);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }

    /** Whether two outlines are one shape wherever they stand. */
    bool sameShape (const juce::Path& a, const juce::Path& b)
    {
        // Comparing sizes first rejects most texts cheaply and leaves the point by point walk for
        // likely matches.
        const auto ba = a.getBounds(), bb = b.getBounds();
        constexpr float tolerance = 0.05f;
        if (std::abs (ba.getWidth() - bb.getWidth()) > tolerance
            || std::abs (ba.getHeight() - bb.getHeight()) > tolerance)
            return false;
        juce::Path::Iterator ia (a), ib (b);
        // Points are measured from the corner of their own outline. A point at x 12 in an outline
        // starting at 10 matches one at 52 in an outline starting at 50, as both lie 2 from the
        // left.
        const auto near = [&] (float x, float y, float u, float v)
        {
            return std::abs ((x - ba.getX()) - (u - bb.getX())) <= tolerance
                   && std::abs ((y - ba.getY()) - (v - bb.getY())) <= tolerance;
        };
        for (;;)
        {
            // Both outlines advance together, so one ending before the other means different
            // shapes, and both ending at once means every element matched.
            const bool moreA = ia.next(), moreB = ib.next();
            if (moreA != moreB)
                return false;
            if (!moreA)
                return true;
            if (ia.elementType != ib.elementType)
                return false;
            using Element = juce::Path::Iterator::PathElementType;
            // The number of points the element uses: none for a close, one for a start or a line,
            // two for a quadratic curve, three for a cubic. Further coordinates do not belong to
            // the element and must not be compared.
            const int points = ia.elementType == Element::closePath     ? 0
                               : ia.elementType == Element::quadraticTo ? 2
                               : ia.elementType == Element::cubicTo     ? 3
                                                                        : 1;
            if ((points >= 1 && !near (ia.x1, ia.y1, ib.x1, ib.y1))
                || (points >= 2 && !near (ia.x2, ia.y2, ib.x2, ib.y2))
                || (points >= 3 && !near (ia.x3, ia.y3, ib.x3, ib.y3)))
                return false;
        }
    }

    /** A landscape A4 page that keeps every outline and rectangle with its page. */
    class FormTarget : public RecordingTarget
    {
    public:
        FormTarget() : RecordingTarget (calls)
        {
            pageWidth = 842;
            pageHeight = 595;
        }

        void newPage (int pageNumber) override
        {
            ++page;
            RecordingTarget::newPage (pageNumber);
        }

        void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
        {
            // An empty path has no shape to find and would upset the tests that count outlines.
            if (path.isEmpty())
                return;
            juce::Path placed (path);
            // The transform is applied before storing, so that all outlines share page coordinates
            // and can be compared by position.
            placed.applyTransform (transform);
            outlines.push_back ({page, placed});
        }

        void fillRect (const juce::Rectangle<float>& r) override { rects.push_back ({page, r}); }

        struct Found
        {
            int page;
            juce::Rectangle<float> box;
        };

        /** Where the text stands, drawn on one line at that font height. */
        std::vector<Found> find (const juce::String& text, float height, bool bold = false) const
        {
            // The whole outline must match, so searching for "0,00" does not find "10,00", and a
            // text drawn at another height or weight is not found either.
            const auto shape = shapeOf (text, height, bold);
            std::vector<Found> found;
            for (auto& [p, outline] : outlines)
                if (sameShape (outline, shape))
                    found.push_back ({p, outline.getBounds()});
            return found;
        }

        /** The outlines of a page that lie within the box. */
        int countWithin (int onPage, juce::Rectangle<float> box) const
        {
            int n = 0;
            // An outline counts only when it lies wholly inside the box; one that crosses the edge
            // is left out.
            for (auto& [p, outline] : outlines)
                n += p == onPage && box.contains (outline.getBounds()) ? 1 : 0;
            return n;
        }

        int framesOn (int onPage) const
        {
            int n = 0;
            for (auto& [p, r] : rects)
                n += p == onPage ? 1 : 0;
            return n / 2; // a frame is its black square under a white one
        }

        std::vector<juce::String> calls;
        std::vector<std::pair<int, juce::Path>> outlines;
        std::vector<std::pair<int, juce::Rectangle<float>>> rects;
        // Zero-based index of the current page. The first page is expected to start without a
        // newPage call, so after a run this is the page count less one.
        int page = 0;
    };

    // Font heights of the form, in points: 2.5 mm and 3 mm, and the cells' values.
    constexpr float small = 10.5f, large = 12.0f, cell = 10.0f;

    /** The translations the form's texts are found by. */
    const char* const formTexts = "\"porocilo_prijavazalogvina_leto\" = \"Letnik\"\n"
                                  "\"porocilo_prijavazalogvina_belo\" = \"Belo\"\n"
                                  "\"porocilo_prijavazalogvina_rdece\" = \"Rdece\"\n"
                                  "\"porocilo_prijavazalogvina_Most\" = \"Most\"\n"
                                  "\"porocilo_prijavazalogvina_Zgoscen\" = \"Zgoscen\"\n"
                                  "\"porocilo_prijavazalogvina_Rekti\" = \"Rekti\"\n"
                                  "\"porocilo_prijavazalogvina_kmgmid\" = \"KMG\"\n"
                                  "\"Print_PageNumber_footer\" = \"Stran\"\n";
} // namespace

class WineDeclarationPrintTest : public WineDeclarationTest
{
protected:
    void SetUp() override
    {
        WineDeclarationTest::SetUp();
        // Replaces the texts installed by the base SetUp; useTexts adds the base lines again, so
        // both sets apply.
        useTexts (formTexts);
        const int company = TestPartner (db, "Mostrel")
                                .dolgoime ("Vinarstvo Mostrel")
                                .naselje ("Dobrovo")
                                .drzava (185)
                                .set ("kmgmid", "100000001")
                                .insert();
        // The installed company takes the id of the partner row above, tying it to that partner's
        // address and kmgmid. It outlasts the test, hence the forget in TearDown.
        TestCompany().id (company).ime ("Mostrel").naselje ("Dobrovo").install();
    }

    void TearDown() override
    {
        TestCompany::forget();
        WineDeclarationTest::TearDown();
    }

    /** Counts, then draws on the target with the count as the page total; both passes must agree. */
    static int print (PrijavaZalogVina& report, FormTarget& target, juce::Rectangle<int> area = {})
    {
        // An empty area stands for the whole page area; tests pass a lower one to force page
        // breaks.
        if (area.isEmpty())
            area = target.getPageArea (true);
        MostrelPrintSettings settings;
        // The counting pass has no drawing target and gives -1 as the total, which is not known
        // yet. The target must be fresh, since the page check below starts from index 0.
        const int counted = report.printReport (area, &target, settings, nullptr, -1);
        target.startDocument (counted);
        EXPECT_EQ (report.printReport (area, &target, settings, &target, counted), counted) << "drawn as counted";
        EXPECT_EQ (target.page + 1, counted) << "a new page for every page after the first";
        return counted;
    }

    /** The x range of home or EU group k (0 to 3) on the page. */
    static juce::Range<float> group (FormTarget& target, int k)
    {
        // The page area is split into four equal columns. With an area 800 wide starting at x 20,
        // group 2 runs from 420 to 620.
        const auto area = target.getPageArea (true);
        const float g = 0.25f * (float) area.getWidth();
        return {(float) area.getX() + (float) k * g, (float) area.getX() + (float) (k + 1) * g};
    }

    /** The band of a text across the page, a little higher than the text. */
    static juce::Rectangle<float> rowOf (FormTarget& target, const FormTarget::Found& found)
    {
        // The margin is 1.5 points above and below: a text 8 high at y 100 gives a band from 98.5
        // to 109.5. It lets cells whose digits differ slightly in height still count as the same
        // row.
        return {0.0f, found.box.getY() - 1.5f, (float) target.pageWidth, found.box.getHeight() + 3.0f};
    }

    static juce::Rectangle<float> within (juce::Rectangle<float> band, juce::Range<float> columns)
    {
        // Keeps the band's height and position and narrows it to the columns, which gives the cell
        // area of one group in one row.
        return band.withX (columns.getStart()).withWidth (columns.getLength());
    }

    // Vessels, wines and articles of earlier cases stay in the database; only their stock goes, so
    // each case must declare just what it adds itself.
    void clearStock()
    {
        db.exec ("DELETE FROM zaloga");
        db.exec ("DELETE FROM hramba");
    }
};

// Each case stocks the cellar, prints a one-page form and looks for its figures. The cases share
// one database, so a case that alters a lookup table puts it back in its check, which runs after
// loading and printing.
TEST_F (WineDeclarationPrintTest, theFormDeclaresTheLitresOfEachGroupVintageAndColour)
{
    struct Case
    {
        const char* name;
        std::function<void()> stock;
        // Rows expected in the home grid, which is as many as its longest group has vintages; they
        // decide the number of frames.
        int gridRows;
        std::function<void (FormTarget&)> check;
    };
    const Case cases[] = {
        {"no wine", [] {}, 0,
         [] (FormTarget& target)
         {
             EXPECT_EQ (target.find ("Letnik", small).size(), 4u) << "the grid heading";
             // Eight totals are white and red for each of four groups.
             EXPECT_EQ (target.find ("0,00", cell).size(), 8u) << "every EU total";
             EXPECT_EQ (target.find ("Belo 0,00 l", large).size(), 1u);
             EXPECT_EQ (target.find ("Rdece 0,00 l", large).size(), 1u);
             // The run of blanks counts too, because it sets the distance between the name and the
             // amount in the outline.
             for (auto* product : {"Most", "Zgoscen", "Rekti"})
                 EXPECT_EQ (target.find (juce::String (product) + "            0 l", large).size(), 1u) << product;
         }},
        {"vintages of two groups",
         [this]
         {
             // Two untyped vessels put two vintages in the first group, while the vessel typed
             // with quality 1 lands in the third. The longer group decides, so the grid has two
             // rows and not three.
             bulk ("A", wine (homePlot, sauvignon, 2018), 10);
             bulk ("B", wine (homePlot, sauvignon, 2019), 20);
             typedBulk ("C", wine (homePlot, sauvignon, 2017), 15, muskat, 2017, 1);
         },
         2,
         [] (FormTarget& target)
         {
             const auto first = target.find ("2018", cell), second = target.find ("2019", cell),
                        table = target.find ("2017", cell);
             ASSERT_EQ (first.size(), 1u);
             ASSERT_EQ (second.size(), 1u);
             ASSERT_EQ (table.size(), 1u);
             EXPECT_TRUE (group (target, 0).contains (first[0].box.getCentreX()));
             EXPECT_GT (second[0].box.getY(), first[0].box.getBottom());
             EXPECT_TRUE (group (target, 2).contains (table[0].box.getCentreX()));
             EXPECT_TRUE (rowOf (target, first[0]).contains (table[0].box)) << "group 3 on the first row";
             EXPECT_EQ (target.countWithin (0, within (rowOf (target, second[0]), group (target, 2))), 0)
                 << "the second row has only frames in group 3";
             EXPECT_EQ (target.find ("15,00", cell).size(), 1u);
         }},
        {"white and red of one vintage",
         [this]
         {
             // Sauvignon is white and Merlot red, so one vintage fills two cells of a single row.
             bulk ("W", wine (homePlot, sauvignon, 2018), 12.5);
             bulk ("R", wine (homePlot, merlot, 2018), 7.25);
         },
         1,
         [] (FormTarget& target)
         {
             const auto vintage = target.find ("2018", cell), white = target.find ("12,50", cell),
                        red = target.find ("7,25", cell);
             ASSERT_EQ (vintage.size(), 1u);
             ASSERT_EQ (white.size(), 1u);
             ASSERT_EQ (red.size(), 1u);
             const auto row = within (rowOf (target, vintage[0]), group (target, 0));
             EXPECT_TRUE (row.contains (white[0].box) && row.contains (red[0].box));
             EXPECT_LT (white[0].box.getX(), red[0].box.getX()) << "white before red";
         }},
        {"two labels of one quality",
         [this]
         {
             // The bottled wine carries the class's own label, the untyped vessel the fixed one.
             db.exec ("UPDATE kvaliteta SET oznaka='Kakovostno ZGP' WHERE id=2");
             // Both wines must meet in one cell although their labels differ: 40 l in the vessel
             // plus 12 x 0.75 = 9 l in bottles make 49 l, and neither part may appear alone.
             bulk ("V", wine (homePlot, sauvignon, 2020), 40);
             lot (bottledWine ("Sauvignon 2020", sauvignon, 2020, 2, plainBottle), 12);
         },
         1,
         [this] (FormTarget& target)
         {
             // The label is put back for the cases that follow; the form is already drawn by now.
             db.exec ("UPDATE kvaliteta SET oznaka='Kakovostno' WHERE id=2");
             EXPECT_EQ (target.find ("49,00", cell).size(), 1u) << "40 l in the vessel and 12 bottles of 0.75 l";
             EXPECT_EQ (target.find ("40,00", cell).size(), 0u);
             EXPECT_EQ (target.find ("9,00", cell).size(), 0u);
         }},
        {"from abroad",
         [this]
         {
             // The two Austrian whites add up to 100 + 25 = 125 l in one EU group, leaving seven
             // of the eight totals at zero. The American red and the red without a plot make 50 +
             // 2.5 = 52.5 l on the line for other countries.
             typedBulk ("AT", wine (euPlot, sauvignon, 2021), 100, sauvignon, 2022, 2);
             bulk ("AT2", wine (euPlot, muskat, 2020), 25);
             bulk ("US", wine (foreignPlot, merlot, 2021), 50);
             bulk ("NOPLOT", wine (0, merlot, 2020), 2.5);
         },
         0,
         [] (FormTarget& target)
         {
             const auto eu = target.find ("125,00", cell);
             ASSERT_EQ (eu.size(), 1u);
             EXPECT_TRUE (group (target, 3).contains (eu[0].box.getCentreX())) << "the group without a label";
             EXPECT_EQ (target.find ("0,00", cell).size(), 7u);
             EXPECT_EQ (target.find ("Belo 0,00 l", large).size(), 1u);
             EXPECT_EQ (target.find ("Rdece 52,50 l", large).size(), 1u);
         }},
        {"a quality without a group",
         [this] { typedBulk ("V", wine (homePlot, sauvignon, 2016), 33.33, sauvignon, 2016, 3); }, 0,
         [] (FormTarget& target)
         {
             // Quality 3 belongs to no group of the form, so neither the litres nor the vintage
             // may show, and no grid row is made for it.
             EXPECT_EQ (target.find ("33,33", cell).size(), 0u);
             EXPECT_EQ (target.find ("2016", cell).size(), 0u);
         }},
        {"home wine under another country code",
         [this]
         {
             // Changes the code of the very country homePlot refers to. The wine then belongs to
             // no known market: it is left out of the form and the code is logged.
             db.exec ("UPDATE drzava SET kratica='XS' WHERE id=185");
             bulk ("V", wine (homePlot, sauvignon, 2020), 44.44);
         },
         0,
         [this] (FormTarget& target)
         {
             db.exec ("UPDATE drzava SET kratica='SI' WHERE id=185");
             EXPECT_EQ (target.find ("44,44", cell).size(), 0u);
             EXPECT_TRUE (log.contains ("nepoznani trg:XS"));
         }},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The order matters: old stock goes, the case adds its own, and only then does the report
        // load, since it reads the database at that moment.
        clearStock();
        c.stock();
        auto report = load();
        FormTarget target;
        EXPECT_EQ (print (*report, target), 1);
        // A grid row has twelve cells: vintage, white and red for each of four groups. An empty
        // form thus has 40 frames and one with two grid rows 64.
        EXPECT_EQ (target.framesOn (0), 20 + 12 + 8 + 12 * c.gridRows)
            << "the grid and EU headings, the EU values and twelve cells a grid row";
        c.check (target);
    }
}

TEST_F (WineDeclarationPrintTest, aLongGridGoesOnBelowThePageNumberLineWithoutItsHeading)
{
    // Eighty vintages in one group need eighty grid rows, enough to run over two page breaks.
    for (int year = 1920; year < 2000; ++year)
        bulk ("V" + std::to_string (year), wine (homePlot, sauvignon, year), 1);
    auto report = load();
    FormTarget target;
    ASSERT_EQ (print (*report, target), 3);

    for (int page = 0; page < 3; ++page)
    {
        SCOPED_TRACE (page);
        const auto number = target.find ("Stran " + juce::String (page + 1) + "/3", small);
        ASSERT_EQ (number.size(), 1u);
        EXPECT_EQ (number[0].page, page);
        EXPECT_GT (number[0].box.getCentreX(), 0.75f * (float) target.pageWidth) << "right-aligned";
        if (page == 0)
            continue;
        // Below the page number line comes the next grid row, not the heading.
        for (auto& [p, outline] : target.outlines)
        {
            // The page number is itself among the outlines, so it is recognised by its bounds and
            // skipped.
            if (p == page && outline.getBounds() != number[0].box)
            {
                EXPECT_GT (outline.getBounds().getY(), number[0].box.getBottom());
            }
        }
    }
    for (auto& heading : target.find ("Letnik", small))
        EXPECT_EQ (heading.page, 0);

    // Follows the reading order: each vintage must stand on a later page than the one before, or
    // lower on the same page. A row lost, repeated or moved at a page break would show here.
    int previousPage = 0;
    float previousY = 0.0f;
    for (int year = 1920; year < 2000; ++year)
    {
        const auto found = target.find (juce::String (year), cell);
        ASSERT_EQ (found.size(), 1u) << year << ": every vintage once";
        const bool onward =
            found[0].page > previousPage || (found[0].page == previousPage && found[0].box.getY() > previousY);
        EXPECT_TRUE (onward) << year;
        previousPage = found[0].page;
        previousY = found[0].box.getY();
    }
}

TEST_F (WineDeclarationPrintTest, everyPageCountedIsDrawnWhereverThePagesBreak)
{
    // One more grid row at a time: somewhere a later page ends with less room
    // than its page-number line takes.
    for (int year = 1950; year < 2000; ++year)
        bulk ("V" + std::to_string (year), wine (homePlot, sauvignon, year), 1);
    // The vessels stay from round to round, so the grid has 51 rows in the first round and 66 in
    // the last, and the end of the form moves down a row at a time.
    for (int year = 2000; year < 2016; ++year)
    {
        SCOPED_TRACE (year);
        bulk ("V" + std::to_string (year), wine (homePlot, sauvignon, year), 1);
        auto report = load();
        FormTarget target;
        const int pages = print (*report, target);
        // The last page must carry its own number with the full total, which shows that drawing
        // reached the page counted last.
        EXPECT_EQ (target.find ("Stran " + juce::String (pages) + "/" + juce::String (pages), small).size(), 1u);
    }
}

TEST_F (WineDeclarationPrintTest, theSignatureThatDoesNotFitGoesOnTheNextPage)
{
    bulk ("V", wine (homePlot, sauvignon, 2020), 10);
    auto report = load();
    FormTarget probe;
    const auto page = probe.getPageArea (true);
    MostrelPrintSettings settings;

    // The lowest area that holds the whole form on one page.
    int low = 50, high = page.getHeight();
    // Halves the range until one height is left, relying on a taller area never needing more
    // pages. From 50 and 550 the middle is 300: if one page is enough, high becomes 300, otherwise
    // low becomes 301.
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (report->printReport (page.withHeight (middle), &probe, settings, nullptr, -1) == 1)
            high = middle;
        else
            low = middle + 1;
    }
    // The full height was only assumed to be enough. Ending below it proves that some tried height
    // did hold the form on one page.
    ASSERT_LT (low, page.getHeight());

    FormTarget target;
    // One point less than the lowest height that fits must push something to a second page.
    ASSERT_EQ (print (*report, target, page.withHeight (low - 1)), 2);
    const auto products = target.find ("Rekti            0 l", large);
    ASSERT_EQ (products.size(), 1u);
    EXPECT_EQ (products[0].page, 0) << "the form up to the signature on the first page";
    // Each text is drawn as one outline, so counting them shows that nothing but the expected two
    // went over to the second page.
    int onSecond = 0;
    for (auto& [p, outline] : target.outlines)
        onSecond += p == 1 ? 1 : 0;
    EXPECT_EQ (target.find ("Stran 2/2", small).size(), 1u);
    EXPECT_EQ (onSecond, 2) << "the page number and the signature block";
}

// A section higher than an empty page can't be helped by another page break. The form must cut it,
// log that and go on, or it would start new pages without end.
TEST_F (WineDeclarationPrintTest, aSectionTooTallForAPageStillEndsTheForm)
{
    bulk ("V", wine (homePlot, sauvignon, 2020), 10);
    struct Case
    {
        const char* name;
        juce::String texts;
        int height; ///< of the page area; 0 for the whole page
    };
    const Case cases[] = {
        {"a heading longer than a page",
         "\"porocilo_prijavazalogvina_SI\" = \"" + juce::String::repeatedString ("A heading that wraps. ", 900)
             + "\"\n",
         0},
        {"a page area lower than the grid heading", {}, 40},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Installing the texts anew for each case also drops the long heading before the second
        // one.
        useTexts (formTexts + c.texts);
        auto report = load();
        FormTarget target;
        const auto area = target.getPageArea (true);
        const int pages = print (*report, target, c.height > 0 ? area.withHeight (c.height) : area);
        EXPECT_GE (pages, 2);
        // The exact count depends on how the text wraps, so only a ceiling is set, to catch pages
        // that multiply without end.
        EXPECT_LT (pages, 40);
        EXPECT_TRUE (log.contains ("does not fit an empty page, cut"));
        // Emptied so that the next case has to log the message itself.
        log.clear();
    }
}

TEST_F (WineDeclarationPrintTest, theWindowPrintsTheFormOnThePagesItCounted)
{
    ASSERT_TRUE (GhostscriptPeer::isAvailable()) << "Ghostscript (gs) is needed";
    // createTempFile only chooses an unused name; the folder exists once createDirectory has run.
    auto folder = juce::File::createTempFile ("mostrel-wine-declaration");
    folder.createDirectory();
    auto& store = SettingsStore::current();
    store.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
    // Dates left in the settings by other tests must not reach the window, which gets its date
    // from the picker below.
    for (const auto& key : {ReportSettingKeys::porociloUsecalendar, ReportSettingKeys::porociloStartdate,
                            ReportSettingKeys::porociloEnddate})
        store.removeValue (key);
    store.setValue (ReportSettingKeys::porociloTip, 3);
    // Stands in for the desktop viewer, so that the preview opens no program while the test runs.
    DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
    myPS::registerAsPageTarget();
    // The registry is shared by the process, so it is emptied before the report types are
    // registered.
    PorociloTypes::clear();
    registerReportsScreens();

    // Even years are white and odd ones red, one vessel each, which gives the forty report rows
    // expected below.
    for (int year = 1960; year < 2000; ++year)
        bulk ("V" + std::to_string (year), wine (homePlot, year % 2 == 0 ? sauvignon : merlot, year), 1);
    auto window = std::make_unique<Porocilo>();
    setCalendarDate (*window->getStartPicker(), "2026-03-31");
    window->buttonClicked (window->getPrepareButton());
    auto* report = dynamic_cast<PrijavaZalogVina*> (window->getReport());
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getTitle(), "Prijava zalog 31.03.2026");
    EXPECT_EQ (report->getNumRows(), 40);

    MostrelPrintSettings settings;
    settings.setDefaults ("PrijavaZalogVina");
    settings.setValue ("preview", true);
    settings.setValue ("printname", "declaration");
    settings.setValue ("ncopies", 1);
    settings.setValue ("papersize", 1);
    // A separate in-memory target with the same settings gives the expected page count, which the
    // rendered file must match.
    auto probe = myPS::initMemory (1, "count");
    probe->setPrintSettings (settings);
    const int counted = report->printReport (probe->getPageArea (true), probe.get(), settings, nullptr, -1);
    EXPECT_EQ (counted, 2);

    pump (50);
    EXPECT_TRUE (window->printAction (settings));
    // The preview file is found by the printname set above, so the two names must agree.
    const auto file = myPS::getPreviewFile ("declaration");
    ASSERT_TRUE (file.existsAsFile());
    const auto rendering = GhostscriptPeer::render (file);
    EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
    ASSERT_EQ (rendering.pages.size(), counted);
    for (auto& page : rendering.pages)
        EXPECT_GT (page.getWidth(), page.getHeight()) << "landscape";

    // The window goes first, as it still holds a report of the registered types. The registry, the
    // print target and the viewer hook are then reset for later tests, and the folder is deleted
    // once its file has been read.
    window.reset();
    PorociloTypes::clear();
    PrintTargetFactory::install ({});
    DesktopViewer::setOpener ({});
    folder.deleteRecursively();
}
