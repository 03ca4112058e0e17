/*
 * Lays the journal out page by page as a chain of four blocks: header, title, table and closing.
 * PageLoop runs the lambda in printReport for the pages, and two variables outside it carry the
 * progress across page breaks: next names the block to go on with, nextRow the table row. A block
 * that returns false ends the page, and the next page takes up the chain at next. The font is
 * shared too, so each block sets the height it needs before drawing.
 */
#include "DnevnikVino.h"

#include "cellar/CellarSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/printdialog/PageLoop.h"

namespace
{
    constexpr const char* tag = "DnevnikVino::printReport";

    enum Block
    {
        headerBlock,
        titleBlock,
        tableBlock,
        closingBlock
    };

    // Indexed by Block, so the names must stay in the order of that enum.
    const char* const blockNames[] = {"header", "title", "table", "closing"};

    /** Lays the text out in the box and draws it on the target when one is given. */
    void drawFitted (myPrint* target, const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                     juce::Justification justification, int maxLines)
    {
        // Without a target nothing is drawn, yet the callers still take their space from the page,
        // so the blocks advance the same way.
        if (target == nullptr)
            return;
        juce::GlyphArrangement glyphs;
        // The scale of 1.0f forbids squeezing the glyphs sideways; long text has to wrap within
        // maxLines.
        glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification,
                              maxLines, 1.0f);
        juce::Path path;
        glyphs.createPath (path);
        target->setFill (juce::Colours::black);
        target->fillPath (path, {});
    }

    void logBlock (int page, int next, int block, bool printing)
    {
        MostrelLog::writeFormatted (tag, "page:%d checkpoint:%d - %s this_checkpoint:%d %s", page, next,
                                    blockNames[block], block, printing ? "PRINTING" : "SKIPPING");
    }
} // namespace

int DnevnikVino::printReport (juce::Rectangle<int> pageArea, myPrint* print, MostrelPrintSettings& settings,
                              myPrint* target, int pageTotal)
{
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    int next = headerBlock;
    int nextRow = 0;

    PageLoop pages (tag, pageArea, print, target);
    return pages.run (
        [&]
        {
            auto& area = pages.free;
            // The footer strip is cut off first, so the blocks share only what is left. From a
            // free height of 800 it takes 40, and the margin of 4 on both sides leaves 32 for a
            // text box of 30.
            auto footer = area.removeFromBottom ((int) (0.05 * area.getHeight())).reduced (4);
            font.setHeight (8.0f);
            font.setBold (false);
            drawFitted (target, font, myPrint::getFooterText (pages.getPage() + 1, pageTotal, true),
                        {(float) footer.getX(), (float) footer.getY(), (float) footer.getWidth(), 3.0f * (8.0f + 2.0f)},
                        juce::Justification::centredTop, 3);

            // Finished blocks are skipped by the test on next, and && stops at the first block
            // that needs a new page. If the table breaks on page 0, page 1 starts with next at
            // tableBlock and goes straight to the table at nextRow.
            return (next != headerBlock || printJournalHeader (pages, font, next))
                   && (next != titleBlock || printJournalTitle (pages, font, next))
                   && (next != tableBlock || printJournalTable (pages, font, settings, next, nextRow))
                   && printJournalClosing (pages, font, next);
        });
}

bool DnevnikVino::printJournalHeader (PageLoop& pages, juce::Font& font, int& next)
{
    const int page = pages.getPage();
    font.setHeight (12.0f);
    const bool fits = myPrint::printHeader (pages.getDevice(), pages.getTarget(), font, pages.free, pages.getDevice());
    logBlock (page, next, headerBlock, fits);
    // A refusal on the first page earns one more try on the next. After that the journal goes on
    // without the header, as waiting longer would break pages without end.
    if (!fits && page == 0)
        return false;
    // Every later page offers the same room: one that still refuses the
    // header shows it never fits.
    if (!fits)
        MostrelLog::write (tag, "ERROR: the page header does not fit an empty page");
    next = titleBlock;
    return true;
}

bool DnevnikVino::printJournalTitle (PageLoop& pages, juce::Font& font, int& next)
{
    auto& area = pages.free;
    const int page = pages.getPage();
    font.setHeight (16.0f);
    font.setBold (true);
    const float height = font.getHeight() + 2.0f;
    // The title belongs to the first page only.
    next = tableBlock;
    if (page == 0)
    {
        // At height 16 the line takes 18, and with the gap of 20 above it the title needs 38
        // units, the same amount removed from the area after drawing.
        if ((float) area.getHeight() < height + 20.0f)
        {
            MostrelLog::writeFormatted (tag, "preveliko za stran %d", page);
            logBlock (page, next, titleBlock, false);
            return false;
        }
        logBlock (page, next, titleBlock, true);
        drawFitted (pages.getTarget(), font, getNaslov(),
                    {(float) area.getX(), (float) area.getY() + 20.0f, (float) area.getWidth(), height},
                    juce::Justification::topLeft, 1);
        area.removeFromTop ((int) (height + 20.0f));
    }
    font.setBold (false);
    return true;
}

bool DnevnikVino::printJournalTable (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& next,
                                     int& nextRow)
{
    auto& area = pages.free;
    auto* target = pages.getTarget();
    font.setHeight (10.0f);
    // nextRow is 0 only before the first rows are out, so the table is prepared once and not again
    // on continuation pages.
    if (nextRow == 0 && getNumRows() > 0)
        printTableInit (target, area, font, settings);

    int y = area.getY();
    const int from = nextRow;
    // A result of 0 counts as the table being finished, any other value as the row to resume with.
    // With 50 rows, a result of 30 breaks the page; the next call starts at row 30, and a 0 from
    // it moves on to the closing block. An empty table goes there at once.
    nextRow = getNumRows() > 0 ? printTableFromRow (target, area, nextRow, y, settings) : 0;
    pages.takeTo (y);
    logBlock (pages.getPage(), next, tableBlock, true);

    if (nextRow != 0)
    {
        // A row higher than a whole page would come back on every page.
        if (nextRow == from && pages.isEmptyPage())
        {
            MostrelLog::writeFormatted (tag, "ERROR: row %d does not fit an empty page, left out", from);
            ++nextRow;
            if (nextRow >= getNumRows())
                nextRow = 0;
        }
        if (nextRow != 0)
            return false;
    }
    next = closingBlock;
    return true;
}

/** The closing block: place and date at the left, the user at the right. */
bool DnevnikVino::printJournalClosing (PageLoop& pages, juce::Font& font, int next)
{
    auto& area = pages.free;
    auto* target = pages.getTarget();
    const float labelLine = 10.0f + 2.0f;
    const float box10 = 2.0f * (10.0f + 2.0f), box12 = 2.0f * (12.0f + 2.0f);
    const float blockHeight = labelLine + box12;
    // The block is 12 + 28 = 40 high and needs 60 with its gap. An empty page takes it even when
    // it is too low, since a further break would offer no more room.
    if ((float) area.getHeight() < blockHeight + 20.0f && !pages.isEmptyPage())
    {
        MostrelLog::writeFormatted (tag, "preveliko za stran %d", pages.getPage());
        logBlock (pages.getPage(), next, closingBlock, false);
        return false;
    }

    logBlock (pages.getPage(), next, closingBlock, true);
    const float left = (float) area.getX() + 20.0f, width = (float) area.getWidth() - 40.0f;
    const float top = (float) area.getY() + 20.0f;
    font.setBold (false);
    font.setHeight (10.0f);
    // Left and right texts share one box and differ only in justification; the values below use
    // the same box moved down by labelLine.
    drawFitted (target, font, TRANS ("Print_Racun_Kraj"), {left, top, width, box10}, juce::Justification::topLeft, 2);
    drawFitted (target, font, TRANS ("Porocilo pripravil"), {left, top, width, box10}, juce::Justification::topRight,
                2);
    font.setHeight (12.0f);
    // The format goes through the translation, so a language can set its own date order;
    // untranslated it gives year-month-day.
    const auto date = juce::Time::getCurrentTime().formatted (TRANS ("%Y-%m-%d"));
    drawFitted (target, font, getKraj() + ", " + date, {left, top + labelLine, width, box12},
                juce::Justification::topLeft, 2);
    drawFitted (target, font, SettingsStore::current().getValue (CellarSettingKeys::uporabnik),
                {left, top + labelLine, width, box12}, juce::Justification::topRight, 2);
    area.removeFromTop (juce::jmin (area.getHeight(), (int) (blockHeight + 20.0f)));
    return true;
}
