/*
 * Lays a document out page by page, from blocks that take their height off the top of a shared
 * free area. run resets that area and calls the same layout function for each page: a numbered
 * block already passed returns true at once, one that fits is placed and moves current on, and one
 * that has to wait for the next page returns false. Text blocks gather glyphs at absolute
 * positions first and place them afterwards. Without a target the glyphs are not drawn, but free
 * and current advance all the same.
 */
#include "PagedPrint.h"
#include "PartnerBlockText.h"

#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/PregledRacuniDDV.h"

#include "data/system/MostrelLog.h"
#include "ui/printdialog/ClipTo.h"
#include "ui/printdialog/PageLoop.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    // One sink for all PagedPrint objects. As a function-local static it is made at first use,
    // whatever order the program's other statics are built in.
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

// The measuring device is needed in every run, as millimetre sizes are converted with it; only the
// target may be null.
PagedPrint::PagedPrint (const char* layoutTag, juce::Rectangle<int> pageArea, myPrint* measuring, myPrint* drawing,
                        int total)
    : font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain), tag (layoutTag), area (pageArea),
      device (measuring), target (drawing), pageTotal (total)
{
}

int PagedPrint::run (const std::function<bool()>& layOutPage)
{
    PageLoop pages (tag, area, device, target);
    return pages.run (
        [&]
        {
            // These members start afresh on each page. current and tableDone are left alone,
            // because they carry the progress over the page break.
            page = pages.getPage();
            beginBlock();
            free = area;
            cursor = area.getY();
            // Lets the first block of a page be cut when it is too tall. Without this it would be
            // moved on to one page after another without end.
            placedOnPage = false;
            return layOutPage();
        });
}

void PagedPrint::breakPage()
{
    // Only logs. The page ends because the block returns false and the layout function passes that
    // on.
    MostrelLog::writeFormatted (tag, "preveliko za stran %d", page);
}

//==============================================================================
void PagedPrint::footer (const juce::String& text, int inset, int lineGap_)
{
    // Takes the strip off the bottom of free, so the footer must come before the blocks that are
    // to stay clear of it: an area 842 high gives up 42. It has no checkpoint and leaves
    // placedOnPage alone, so it is set on each page where it is called and does not count as the
    // page's first block.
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

// For blocks that myPrint lays out itself. layOut may run twice: once with a null target on a copy
// of free, to learn whether the block fits, and once more to draw. What it leaves of its rectangle
// becomes the new free area.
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
    // Moving on helps only when something already stands on this page; the next one offers the
    // whole area.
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
        // Keeps a block that is too tall from drawing over the footer strip, which is no longer
        // part of free.
        ClipTo clip (target, free);
        auto drawn = free;
        layOut (target, drawn);
        free = drawn;
    }
    else
    {
        // The trial's result is taken over, so a run that only measures uses up the block's height
        // too.
        free = trial;
    }
    // A cut block uses up the rest of the page, so a following block that needs any height goes to
    // the next one.
    if (!fits)
        free.setTop (before.getBottom());
    current = checkpoint + 1;
    placedOnPage = true;
    texts = blockTexts;
    textAreas.clear();
    // The covered part runs from the old top of free to the new one: 100 to 180 for a block 80
    // high. The limits keep it inside the old area.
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

// Adds one entry to texts and one to textAreas, so equal positions in the two lists belong
// together. A text without glyphs gets an empty rectangle to keep that true.
void PagedPrint::addText (const juce::String& text, juce::Rectangle<float> box, juce::Justification justification,
                          int maxLines)
{
    const int first = glyphs.getNumGlyphs();
    // The final 1.0 is the smallest horizontal scale, so letters are not squeezed to make the text
    // fit.
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, maxLines,
                          1.0f);
    const int added = glyphs.getNumGlyphs() - first;
    texts.add (text);
    textAreas.add (added > 0 ? glyphs.getBoundingBox (first, added, true).getSmallestIntegerContainer()
                             : juce::Rectangle<int>());
}

// Moves the cursor by one line however many lines the box allows: with font height 12 and lineGap
// 2, a box of 5 lines is 70 high, yet the cursor goes from 100 to 114.
void PagedPrint::addLine (const juce::String& text, int x, int width, juce::Justification justification, int boxLines,
                          int maxLines)
{
    const float line = font.getHeight() + (float) lineGap;
    addText (text, {(float) x, (float) cursor, (float) width, (float) boxLines * line}, justification, maxLines);
    cursor = (int) ((float) cursor + line);
}

int PagedPrint::blockHeight() const
{
    // The height runs from the top of the first glyphs to the bottom of the last, so a gap left
    // above the text is not in it.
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

// needed decides whether the block fits, taken how far free moves down; they differ where space is
// wanted below the text but may be missing at the foot of a page.
bool PagedPrint::placeBlock (int checkpoint, int needed, int taken)
{
    return block (checkpoint, needed,
                  [this, taken]
                  {
                      // Read before free is shortened, so that a block without text is traced at
                      // the place where it began.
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
    // free is copied as the clip here, so it stays the area from before place shortens it.
    return block (checkpoint, needed, place, free);
}

// place draws, shortens free itself and returns the area it covered. It runs only when the block
// is to stand on this page, so a block that moves on has changed neither free nor current.
bool PagedPrint::block (int checkpoint, int needed, const std::function<juce::Rectangle<int>()>& place,
                        juce::Rectangle<int> clip)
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

    // Kept from before place runs; it is the limit for a cut block and for the traced area.
    const auto pageFoot = free.getBottom();
    juce::Rectangle<int> covered;
    {
        ClipTo clipped (target, clip);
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
    // The layout function calls this again on later pages, where a finished table must not start
    // anew.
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
    // The table counts its own pages from 0: with startPage 1, document page 3 prints table page
    // 2. Index 0 sets the table up, later ones refit it to the area of their page.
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
        // y comes back as the end of the printed rows. With free from 200 to 800, a y of 830
        // leaves free empty at 800.
        free.setTop (juce::jlimit (free.getY(), free.getBottom(), y));
        placedOnPage = true;
        beginBlock();
        // Only the names of the visible columns are traced for a table page, without text areas.
        auto& header = grid.getTable().getHeader();
        for (int i = 0; i < header.getNumColumns (true); ++i)
            texts.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));
        trace (tableMark, before.withBottom (free.getY()));
    }

    // A table that reports no page for this index has ended: waiting for one
    // would break pages for ever.
    done = grid.getNumRows() < 1 || count == 0 || tablePageIndex + 1 >= count;
    // With a count of 3 the table is done at index 2; before that the false asks for another page.
    return done;
}

//==============================================================================
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> PagedPrint::addresseeBoxes (int height, int margin)
{
    // The first box of the pair is the partner's: on the right for position 1, on the left for 10.
    // Any other value is logged and treated as 1.
    int position = SettingsStore::current().getIntValue (InvoiceSettingKeys::racunKupecPozicija, 1);
    if (position != 1 && position != 10)
    {
        MostrelLog::write (tag, "ERROR: racun_kupec_pozicija je " + juce::String (position));
        position = 1;
    }

    // Works on copies; free gives up the height only in placeAddressees. If 10 mm are 28 units and
    // margin is 4, a half 250 wide leaves 250 - 2 * 32 = 186 for text.
    auto right = free.withHeight (height);
    auto left = right.removeFromLeft ((int) (0.5 * area.getWidth()));
    const int inset = device->mmToPTS (10.0);
    left = left.reduced (inset).reduced (margin);
    right = right.reduced (inset).reduced (margin);
    return position == 10 ? std::pair (left, right) : std::pair (right, left);
}

int PagedPrint::addresseeHeight() const
{
    const int height = device->mmToPTS (44.0);
    if (height >= 1)
        return height;
    // A device that converts 44 mm to less than 1 would leave no room, so a tenth of the area's
    // height is used: 80 of 800.
    MostrelLog::writeFormatted (tag, "ERROR: kupecpts negativen: %d", height);
    return (int) (0.1 * area.getHeight());
}

void PagedPrint::addAddressee (juce::Rectangle<int> box, const juce::String& caption, const juce::String& text,
                               bool cutLines)
{
    constexpr int lines = 5;
    cursor = box.getY();
    font.setHeight (8.0f);
    font.setBold (false);
    addLine (caption + ":", box.getX(), box.getWidth(), juce::Justification::topLeft);
    font.setHeight (14.0f);
    // Each text starts again from 14, so one addressee's fitted size does not carry over to the
    // other. The font has to be settled before partnerBlockText, which cuts the lines by it.
    myPrint::adjustFontSize (font, text, box);
    addLine (cutLines ? partnerBlockText (text, font, box.getWidth(), lines) : text, box.getX(), box.getWidth(),
             juce::Justification::topLeft, lines, lines);
}

bool PagedPrint::placeAddressees (int checkpoint, int height)
{
    // On later pages the checkpoint is only marked as passed: nothing is drawn and free keeps its
    // height.
    if (page > 0)
        return block (checkpoint, height, [this] { return free.withHeight (0); });
    return block (checkpoint, height,
                  [this, height]
                  {
                      drawGlyphs();
                      return free.removeFromTop (height);
                  });
}

bool PagedPrint::addressees (int checkpoint, int margin, const Addressee& partner, const Addressee& other,
                             bool cutLines, AddresseeOrder order)
{
    const int height = addresseeHeight();
    if (page == 0)
    {
        const auto [partnerBox, otherBox] = addresseeBoxes (height, margin);
        beginBlock();
        auto add = [&] (juce::Rectangle<int> box, const Addressee& addressee)
        { addAddressee (box, addressee.caption, addressee.text, cutLines); };
        // The order decides only which text is added, and so traced, first; the sides are already
        // fixed by addresseeBoxes.
        if (order == AddresseeOrder::otherFirst)
        {
            add (otherBox, other);
            add (partnerBox, partner);
        }
        else
        {
            add (partnerBox, partner);
            add (otherBox, other);
        }
    }
    return placeAddressees (checkpoint, height);
}

bool PagedPrint::dateLines (int checkpoint, const juce::StringArray& lines)
{
    beginBlock();
    addDateColumn (0, lines);
    return placeDateLines (checkpoint);
}

// Does not begin a block, so several columns can be gathered before one placeDateLines. In a width
// of 540 a column is 180 wide and column 1 starts 186 from the left.
void PagedPrint::addDateColumn (int column, const juce::StringArray& lines)
{
    font.setHeight (10.0f);
    font.setBold (false);
    const int third = free.getWidth() / 3;
    const int x = free.getX() + column * (third + 6);
    cursor = free.getY() + 4;
    for (auto& line : lines)
        addLine (line, x, third, juce::Justification::topLeft);
}

bool PagedPrint::placeDateLines (int checkpoint)
{
    // The height of the tallest column counts. The lines start 4 below the top of free: 36 units
    // of text need 40 and take 44, and the last 4 may be missing at the foot.
    const int h = blockHeight();
    return placeBlock (checkpoint, h + 4, h + 8);
}

bool PagedPrint::simpleDocumentTop (const DocumentTop& marks, const Addressee& partner, const Addressee& other,
                                    const juce::String& titleText, const juce::StringArray& dates)
{
    // Comes first so that the footer's strip is gone from free before the fit tests. page counts
    // from 0, the printed number from 1.
    footer (myPrint::getFooterText (page + 1, pageTotal, true), 4, lineGap);
    if (!header (marks.header) || !addressees (marks.addressees, 4, partner, other, true))
        return false;
    // Title and dates belong to the first page only; later pages are done after the addressees.
    return page != 0 || (title (marks.title, titleText, 30) && dateLines (marks.dates, dates));
}

bool PagedPrint::title (int checkpoint, const juce::String& text, int gap, float fontHeight)
{
    beginBlock();
    font.setHeight (fontHeight);
    font.setBold (true);
    cursor = free.getY() + gap;
    addLine (text, free.getX(), free.getWidth(), juce::Justification::topLeft);
    return placeBlock (checkpoint, gap);
}

bool PagedPrint::note (int checkpoint, const juce::String& text, float fontHeight, int gap, int indent)
{
    beginBlock();
    font.setHeight (fontHeight);
    font.setBold (false);
    cursor = free.getY() + gap;
    // The indent counts on both sides: 20 in a width of 500 leaves 460. The text may wrap to 100
    // lines.
    addLine (text, free.getX() + indent, free.getWidth() - 2 * indent, juce::Justification::topLeft, 100, 100);
    return placeBlock (checkpoint, gap);
}

bool PagedPrint::totals (int checkpoint, juce::Rectangle<int> box, const juce::StringArray& labels,
                         const juce::StringArray& values, const juce::String& finalLabel,
                         const juce::String& finalValue, int besideBottom)
{
    beginBlock();
    auto column = [&] (const juce::StringArray& texts, const juce::String& last, juce::Justification justification)
    {
        // Both columns start at the top of the box, so labels and values line up only when the two
        // lists are equally long.
        cursor = box.getY();
        font.setHeight (12.0f);
        font.setBold (false);
        for (const auto& text : texts)
            addLine (text, box.getX(), box.getWidth(), justification);
        font.setHeight (16.0f);
        font.setBold (true);
        addLine (last, box.getX(), box.getWidth(), justification);
    };
    column (labels, finalLabel, juce::Justification::topLeft);
    column (values, finalValue, juce::Justification::topRight);
    // Needs room for whatever stands beside the totals too, but takes only what the values column
    // used. With free at 300, lineGap 2 and three values, the cursor ends at 300 + 3 * 14 + 18 =
    // 360, so 60 are taken; a besideBottom of 420 asks for 120.
    return placeBlock (checkpoint, juce::jmax (blockHeight(), besideBottom - free.getY()), cursor - free.getY());
}

// fontHeight must be the one the table is printed with, or the fit test would measure a different
// table.
int PagedPrint::vatBreakdownHeight (PregledRacuniDDV& breakdown, float fontHeight)
{
    if (breakdown.getNumRows() < 1)
        return 0;
    juce::Font tableFont;
    tableFont.setHeight (fontHeight);
    return breakdown.getPrintTableHeight (tableFont);
}

bool PagedPrint::vatBreakdown (int checkpoint, juce::Rectangle<int> box, PregledRacuniDDV& breakdown,
                               MostrelPrintSettings& settings, float fontHeight)
{
    font.setHeight (fontHeight);
    font.setBold (false);
    const int tableHeight = vatBreakdownHeight (breakdown, fontHeight);

    // The fit test compares the box with the table: put as what the free area
    // must hold. The totals beside it have taken the top of the free area, so
    // the table is clipped to its own box, not to the free area.
    beginBlock();
    // With 200 free and a box of 150, a table of 120 needs 170 and fits, while one of 180 needs
    // 230 and does not.
    const int needed = free.getHeight() - box.getHeight() + tableHeight;
    return block (
        checkpoint, needed,
        [&]
        {
            if (breakdown.getNumRows() < 1)
                return box.withHeight (0);
            int y = box.getY();
            breakdown.printTableInit (target, box, font, settings);
            breakdown.printTableFromPage (target, box, 0, y, settings);
            // free moves only downwards: a table that ends above the foot of the totals leaves it
            // where they put it.
            if (y > free.getY())
                free.setTop (juce::jmin (y, free.getBottom()));

            // The cells as the table lays them out, row by row.
            const auto& layout = breakdown.printLayout;
            const auto columns = breakdown.getVisibleColumns();
            // The cells are worked out again for the trace alone. Rows start below the column
            // heads: with the box at 100, colh 20 and roww 15, they lie at 120 and 135. A deleted
            // row takes no height.
            int top = box.getY() + (int) layout.colh;
            for (auto* row : breakdown.getRows())
            {
                if (SQLtoXml::isDeleted (row))
                    continue;
                int x = box.getX();
                for (int i = 0; i < columns.size(); ++i)
                {
                    const int width = i < layout.colwidths.size() ? (int) layout.colwidths[i] : 0;
                    juce::Justification justification (juce::Justification::left);
                    texts.add (
                        breakdown.getTextForCell (row, columns[i]->getStringAttribute ("name"), justification).trim());
                    textAreas.add ({x, top, width, (int) layout.roww});
                    x += width;
                }
                top += (int) layout.roww;
            }
            return box.withBottom (juce::jmax (box.getY(), y));
        },
        box);
}

bool PagedPrint::issuer (int checkpoint, const juce::String& label, const juce::String& name)
{
    beginBlock();
    font.setHeight (12.0f);
    font.setBold (false);
    cursor = free.getY() + 20;
    const int x = free.getX() + 20, w = free.getWidth() - 40;
    addLine (label, x, w, juce::Justification::topRight, 2, 2);
    addLine (name, x, w, juce::Justification::topRight, 2, 2);
    return placeBlock (checkpoint, 20);
}

bool PagedPrint::signatures (int checkpoint, const juce::String& leftLabel, const juce::String& rightLabel, bool logged)
{
    // The labels are handed over as texts because myPrint draws them without going through glyphs,
    // where the trace would otherwise get them.
    return deviceBlock (
        checkpoint,
        [&] (myPrint* to, juce::Rectangle<int>& a)
        { return myPrint::printUporabnikSignature (to, font, a, device, leftLabel, rightLabel); },
        {leftLabel, rightLabel}, logged);
}

//==============================================================================
void PagedPrint::trace (int checkpoint, juce::Rectangle<int> covered)
{
    auto& sink = traceSink();
    // An empty sink turns tracing off; calling an empty std::function would throw.
    if (!sink)
        return;
    Placed placed;
    placed.page = page;
    placed.checkpoint = checkpoint;
    placed.texts = texts;
    placed.textAreas = textAreas;
    placed.area = covered;
    // False in a run that only measures, so the sink can tell the two kinds of run apart.
    placed.drawn = target != nullptr;
    sink (placed);
}
