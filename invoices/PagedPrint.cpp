#include "PagedPrint.h"

#include "data/MostrelLog.h"
#include "ui/ClipTo.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    PagedPrint::TraceSink& traceSink()
    {
        static PagedPrint::TraceSink sink;
        return sink;
    }
} // namespace

void PagedPrint::setTraceSink (TraceSink sink)
{
    traceSink() = std::move (sink);
}

PagedPrint::PagedPrint (const char* layoutTag, juce::Rectangle<int> pageArea, myPrint* measuring, myPrint* drawing,
                        int total)
    : font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain), tag (layoutTag), area (pageArea),
      device (measuring), target (drawing), pageTotal (total)
{
}

int PagedPrint::run (const std::function<bool()>& layOutPage)
{
    for (page = 0;; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted (tag, "starting a new page %d", page);
            target->newPage (page);
        }
        beginBlock();
        free = area;
        cursor = area.getY();
        placedOnPage = false;

        if (layOutPage())
            return page + 1;
    }
}

void PagedPrint::breakPage()
{
    MostrelLog::writeFormatted (tag, "preveliko za stran %d", page);
}

//==============================================================================
void PagedPrint::footer (const juce::String& text, int inset, int lineGap_)
{
    auto box = free.removeFromBottom ((int) (0.05 * area.getHeight())).reduced (inset);
    beginBlock();
    font.setHeight (8.0f);
    font.setBold (false);
    addText (text,
             juce::Rectangle<float> ((float) box.getX(), (float) box.getY(), (float) box.getWidth(),
                                     3.0f * (font.getHeight() + (float) lineGap_)),
             juce::Justification::centredTop, 3);
    drawGlyphs();
    trace (footerMark, glyphs.getBoundingBox (0, -1, true).getSmallestIntegerContainer());
}

bool PagedPrint::header (int checkpoint)
{
    return deviceBlock (
        checkpoint,
        [this] (myPrint* to, juce::Rectangle<int>& a) { return myPrint::printHeader (device, to, font, a, device); },
        {}, false);
}

bool PagedPrint::deviceBlock (int checkpoint, const DeviceLayout& layOut, const juce::StringArray& blockTexts,
                              bool logged)
{
    const bool passed = isPassed (checkpoint);
    if (logged)
        logCheckpoint (checkpoint);
    if (passed)
        return true;

    auto trial = free;
    const bool fits = layOut (nullptr, trial);
    if (!fits && placedOnPage)
    {
        breakPage();
        return false;
    }
    if (!fits)
        MostrelLog::writeFormatted (tag, "ERROR: block %d is taller than an empty page, cut at its foot", checkpoint);

    const auto before = free;
    if (target != nullptr)
    {
        ClipTo clip (target, free);
        auto drawn = free;
        layOut (target, drawn);
        free = drawn;
    }
    else
    {
        free = trial;
    }
    if (!fits)
        free.setTop (before.getBottom());
    current = checkpoint + 1;
    placedOnPage = true;
    texts = blockTexts;
    textAreas.clear();
    trace (checkpoint, before.withBottom (juce::jlimit (before.getY(), before.getBottom(), free.getY())));
    return true;
}

void PagedPrint::logCheckpoint (int checkpoint)
{
    MostrelLog::writeFormatted (tag, "page:%d checkpoint:%d - %s this_checkpoint:%d %s", page, current, "true",
                                checkpoint, isPassed (checkpoint) ? "SKIPPING" : "PRINTING");
}

//==============================================================================
void PagedPrint::beginBlock()
{
    glyphs.clear();
    texts.clear();
    textAreas.clear();
}

void PagedPrint::addText (const juce::String& text, juce::Rectangle<float> box, juce::Justification justification,
                          int maxLines)
{
    const int first = glyphs.getNumGlyphs();
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, maxLines,
                          1.0f);
    const int added = glyphs.getNumGlyphs() - first;
    texts.add (text);
    textAreas.add (added > 0 ? glyphs.getBoundingBox (first, added, true).getSmallestIntegerContainer()
                             : juce::Rectangle<int>());
}

void PagedPrint::addLine (const juce::String& text, int x, int width, juce::Justification justification, int boxLines,
                          int maxLines)
{
    const float line = font.getHeight() + (float) lineGap;
    addText (text, {(float) x, (float) cursor, (float) width, (float) boxLines * line}, justification, maxLines);
    cursor = (int) ((float) cursor + line);
}

int PagedPrint::blockHeight() const
{
    if (glyphs.getNumGlyphs() == 0)
        return 0;
    return glyphs.getBoundingBox (0, -1, true).getSmallestIntegerContainer().getHeight();
}

void PagedPrint::drawGlyphs()
{
    if (target == nullptr || glyphs.getNumGlyphs() == 0)
        return;
    juce::Path path;
    glyphs.createPath (path);
    target->fillPath (path, juce::AffineTransform());
}

bool PagedPrint::placeBlock (int checkpoint, int needed, int taken)
{
    return block (checkpoint, needed,
                  [this, taken]
                  {
                      const auto covered = glyphs.getNumGlyphs() > 0
                                               ? glyphs.getBoundingBox (0, -1, true).getSmallestIntegerContainer()
                                               : free.withHeight (0);
                      drawGlyphs();
                      free.removeFromTop (taken);
                      return covered;
                  });
}

bool PagedPrint::block (int checkpoint, int needed, const std::function<juce::Rectangle<int>()>& place)
{
    const bool passed = isPassed (checkpoint);
    logCheckpoint (checkpoint);
    if (passed)
        return true;

    const bool fits = free.getHeight() >= needed;
    if (!fits && placedOnPage)
    {
        breakPage();
        return false;
    }
    if (!fits)
        MostrelLog::writeFormatted (tag, "ERROR: block %d is taller than an empty page, cut at its foot", checkpoint);

    const auto pageFoot = free.getBottom();
    juce::Rectangle<int> covered;
    {
        ClipTo clip (target, free);
        covered = place();
    }
    if (!fits)
        free.setTop (pageFoot);
    current = checkpoint + 1;
    placedOnPage = true;
    trace (checkpoint, covered.withBottom (juce::jmin (covered.getBottom(), pageFoot)));
    return true;
}

//==============================================================================
bool PagedPrint::table (PregledBaze* grid, MostrelPrintSettings& settings, float fontHeight)
{
    if (tableDone)
        return true;
    if (grid == nullptr)
    {
        tableDone = true;
        return true;
    }
    font.setHeight (fontHeight);
    return tablePage (*grid, settings, 0, tableDone);
}

bool PagedPrint::tablePage (PregledBaze& grid, MostrelPrintSettings& settings, int startPage, bool& done)
{
    const int tablePageIndex = page - startPage;
    const int count = tablePageIndex == 0 ? grid.printTableInit (target, free, font, settings)
                                          : grid.printTableResize (target, free, font, tablePageIndex, settings);
    if (tablePageIndex < count || count == 0)
    {
        // A table page always takes one row: a row taller than the area is cut.
        const auto before = free;
        int y = free.getY();
        {
            ClipTo clip (target, free);
            grid.printTableFromPage (target, free, tablePageIndex, y, settings);
        }
        if (y > free.getBottom())
            MostrelLog::writeFormatted (tag, "ERROR: table page %d does not fit the page, cut", tablePageIndex);
        free.setTop (juce::jlimit (free.getY(), free.getBottom(), y));
        placedOnPage = true;
        beginBlock();
        auto& header = grid.getTable().getHeader();
        for (int i = 0; i < header.getNumColumns (true); ++i)
            texts.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));
        trace (tableMark, before.withBottom (free.getY()));
    }

    // A table that reports no page for this index has ended: waiting for one
    // would break pages for ever.
    done = grid.getNumRows() < 1 || count == 0 || tablePageIndex + 1 >= count;
    return done;
}

//==============================================================================
void PagedPrint::trace (int checkpoint, juce::Rectangle<int> covered)
{
    auto& sink = traceSink();
    if (!sink)
        return;
    Placed placed;
    placed.page = page;
    placed.checkpoint = checkpoint;
    placed.texts = texts;
    placed.textAreas = textAreas;
    placed.area = covered;
    placed.drawn = target != nullptr;
    sink (placed);
}
