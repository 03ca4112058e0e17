/*
 * Checks that counting pages and drawing them give the same layout, for invoices with few, many
 * and no lines and with an oversized note. Each case prints a preview, then compares three views
 * of it: the traced blocks of the counting pass, those of the drawing pass, and the pages
 * Ghostscript renders from the file. Finally the same editor prints to a CountingDevice, which
 * shows how many page breaks and drawing calls each pass makes. The trace and the log are cleared
 * before each print, so the checks see that print alone.
 */
#include "PrintFixture.h"

using namespace InvoiceBlocks;

namespace
{
    /** A page device that only counts what is asked of it, on A4. */
    class CountingDevice : public myPrint
    {
    public:
        // A4 in points, 595 by 842.
        CountingDevice() : myPrint ("count", 595, 842) {}

        void newPage (int) override { ++newPages; }
        void startDocument (int) override {}
        // Without the borders, 28 points go from each side, which leaves 539 by 786.
        juce::Rectangle<int> getPageArea (bool lessBorders) override
        {
            return lessBorders ? juce::Rectangle<int> (0, 0, 595, 842).reduced (28)
                               : juce::Rectangle<int> (0, 0, 595, 842);
        }
        juce::BorderSize<int> getBorderPTS() override { return juce::BorderSize<int> (28); }
        int mmToPTS (double mm) override { return millimetresToPoints (mm); }
        void save (const juce::String&) override {}
        void drawImageStream (juce::InputStream&, juce::Rectangle<float>) override { ++drawings; }
        void drawImageFile (const juce::File&, juce::Rectangle<float>) override { ++drawings; }
        void drawDrawable (juce::Drawable*, juce::Rectangle<float>) override { ++drawings; }
        void drawBox (juce::Rectangle<float>) override { ++drawings; }
        void setFill (const juce::FillType&) override {}
        void fillRect (const juce::Rectangle<float>&) override { ++drawings; }
        void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++drawings; }

        int newPages = 0, drawings = 0;
    };

    // Builds numbered lines joined by line breaks, each repeating the phrase three times to give
    // it length; zero lines give an empty text.
    juce::String longNote (int lines)
    {
        juce::StringArray text;
        for (int i = 0; i < lines; ++i)
            text.add ("Opomba " + juce::String (i + 1) + ": "
                      + juce::String::repeatedString ("vino je bilo hranjeno v hladni kleti ", 3));
        return text.joinIntoString ("\n");
    }
} // namespace

class InvoicePagination : public PrintTest
{
};

TEST_F (InvoicePagination, countsBreaksAndDrawsThePagesOfOneLayout)
{
    struct Case
    {
        const char* name;
        int lines;
        int noteLines;
        // Whether the invoice must need more than one page; the exact number is left to the
        // layout.
        bool severalPages;
    };
    const Case cases[] = {
        {"fits one page", 3, 0, false},
        {"a table over several pages", 80, 0, true},
        {"no lines", 0, 0, false},
        {"a note taller than a page", 3, 100, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int id = document (0, 10, 2, c.lines);
        auto editor = open (id, Racun::storedDocumentMode);
        if (c.noteLines > 0)
            edit (editor->besedilo, longNote (c.noteLines));
        // Opening and editing may leave traces of their own, so both records are emptied just
        // before the print.
        clearTrace();
        log.clear();

        auto chosen = options();
        ASSERT_TRUE (editor->printAction (chosen)) << editor->getErrorMessage();
        ASSERT_EQ (opened.size(), 1);
        // Emptied so that the next case again finds exactly one opened file.
        opened.clear();

        // The invoice is counted (then its delivery note) and drawn once, on the same pages.
        const auto counting = passes (false), drawing = passes (true);
        ASSERT_EQ (counting.size(), 2u);
        ASSERT_EQ (drawing.size(), 1u);
        const int pages = pagesOf (counting[0]);
        EXPECT_EQ (pagesOf (drawing[0]), pages);
        EXPECT_EQ (pages > 1, c.severalPages);
        const auto drawn = passBlocks (drawing[0]);

        // Ghostscript gives a page count that does not depend on the program's own bookkeeping.
        const auto rendering = GhostscriptPeer::render (previewFile());
        ASSERT_EQ (rendering.exitCode, 0) << rendering.output;
        ASSERT_EQ (rendering.pages.size(), pages);

        // -1 stands for not found; pages are numbered from 0 here.
        int lastTablePage = -1, totalsPage = -1;
        for (int page = 0; page < pages; ++page)
        {
            int footers = 0;
            for (const auto& b : drawn)
            {
                if (b.page != page)
                    continue;
                if (b.checkpoint == PagedPrint::footerMark)
                {
                    ++footers;
                    // The block's page counts from 0 and the footer from 1, so page 0 of 3 must
                    // read as page 1 of 3.
                    EXPECT_EQ (b.texts[0], Racun::getFooterText (page + 1, pages, true));
                }
                if (b.checkpoint >= header && b.checkpoint <= details)
                {
                    EXPECT_EQ (page, 0) << "head block " << b.checkpoint;
                }
                // Pages are visited in rising order, so the last assignment leaves the highest
                // page that holds a part of the table.
                if (b.checkpoint == PagedPrint::tableMark)
                    lastTablePage = page;
                if (b.checkpoint == totals)
                    totalsPage = page;
                // Blank texts leave no ink, and a text without a recorded area cannot be looked
                // up, so both are skipped.
                for (int i = 0; i < b.texts.size(); ++i)
                    if (b.texts[i].trim().isNotEmpty() && i < b.textAreas.size())
                    {
                        EXPECT_TRUE (inkIn (rendering.pages[page], b.textAreas[i]))
                            << "no ink under \"" << b.texts[i] << "\" on page " << page;
                    }
            }
            EXPECT_EQ (footers, 1) << "page " << page;
        }

        // The table ends on some page, the totals follow on it (below the table).
        EXPECT_GE (lastTablePage, 0);
        // This holds for the invoice without lines too: it must still draw a table block, and the
        // totals share its page.
        EXPECT_EQ (totalsPage, lastTablePage);
        const auto* sum = blockOf (drawn, totals);
        ASSERT_NE (sum, nullptr);
        // Only table parts on the totals' page are compared, since heights on different pages say
        // nothing about each other.
        for (const auto& b : drawn)
            if (b.checkpoint == PagedPrint::tableMark && b.page == totalsPage)
            {
                EXPECT_GE (sum->area.getY(), b.area.getBottom());
            }
        ASSERT_NE (blockOf (drawn, issuedBy), nullptr);

        if (c.noteLines > 0)
        {
            const auto* note = blockOf (drawn, notes);
            ASSERT_NE (note, nullptr);
            EXPECT_GT (note->page, totalsPage) << "a note that no page holds starts a fresh one";
            // The layout must also log that the note exceeds a page, besides moving it to a fresh
            // one.
            EXPECT_TRUE (log.contains ("taller than an empty page"));
            const auto pageArea = juce::Rectangle<int> (rendering.pages[0].getBounds());
            // Even an oversized note must end within the page instead of running off its lower
            // edge.
            EXPECT_LE (note->area.getBottom(), pageArea.getBottom());
        }

        // The counting pass asks nothing of a device; the drawing pass one new page per break.
        CountingDevice device;
        auto settings = options();
        const auto area = device.getPageArea (true);
        // A null drawing device and a page total of -1 make this the counting pass; its result is
        // the total handed to the drawing pass below.
        const int counted = editor->printReport (area, &device, settings, nullptr, -1);
        EXPECT_EQ (device.newPages, 0);
        EXPECT_EQ (device.drawings, 0);
        EXPECT_EQ (editor->printReport (area, &device, settings, &device, counted), counted);
        // The first page needs no break, so a report of three pages asks for two new ones.
        EXPECT_EQ (device.newPages, counted - 1);
        EXPECT_GT (device.drawings, 0);
    }
}
