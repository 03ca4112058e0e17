/*
 * Prints the table onto pages as a header row, data rows and a summary row, and the statistics as
 * a block of their own. printTableInit turns area, font and settings into printLayout, which the
 * drawing methods read, so it has to run before them and again when the area changes. printPages
 * runs the whole report through a PageLoop; its flags and counters outlive a page, and the two
 * band methods say whether their part is finished. With a null target positions and row indexes
 * are still worked out but nothing is drawn, so the same code can measure.
 */
#include "PregledBaze.h"

#include "data/system/MostrelLog.h"
#include "ui/printdialog/ClipTo.h"
#include "ui/printdialog/PageLoop.h"
#include "ui/browser/Statistika.h"

//==============================================================================
// Printing the table
namespace
{
    double printOption (MostrelPrintSettings& settings, const char* name, double standard)
    {
        // Void means the setting is absent; a stored 0 is a real value and is not replaced by the
        // standard.
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? standard : (double) value;
    }

    bool printFlag (MostrelPrintSettings& settings, const char* name)
    {
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? false : (bool) value;
    }

    const juce::Colour printGrey{(juce::uint8) 170, (juce::uint8) 170, (juce::uint8) 170};

    /** Frames are filled, not stroked: black, then the inside in the background. */
    void fillFrame (myPrint* target, juce::Rectangle<float> cell, float top, float left, float bottom, float right,
                    juce::Colour inside)
    {
        if (target == nullptr)
            return;
        target->setFill (juce::Colours::black);
        target->fillRect (cell);
        target->setFill (inside);
        // The sides have their own thickness: a cell of 50 by 14 with 0.4 on the left and 0.2
        // elsewhere leaves an inside of 49.4 by 13.6. What was drawn in the cell before is
        // covered, so text must come after the frame.
        target->fillRect (
            {cell.getX() + left, cell.getY() + top, cell.getWidth() - left - right, cell.getHeight() - top - bottom});
        // Black is left set for the text that follows, as fillGlyphs chooses no colour itself.
        target->setFill (juce::Colours::black);
    }

    // Text is filled as outlines in the colour set last, so the caller must call setFill first
    // when it wants another one.
    void fillGlyphs (myPrint* target, const juce::GlyphArrangement& glyphs)
    {
        if (target == nullptr)
            return;
        juce::Path path;
        glyphs.createPath (path);
        target->fillPath (path, juce::AffineTransform());
    }
} // namespace

// Without zbirnik these are the rows not marked deleted; with it just those that also carry
// ign_stats, and none at all unless partialStatistics is on. printTableInit counts this list and
// printTableRows indexes it, so both must be given the same flag or the page arithmetic no longer
// matches the rows.
juce::Array<juce::XmlElement*> PregledBaze::getPrintableRows (bool zbirnik) const
{
    juce::Array<juce::XmlElement*> printable;
    if (zbirnik && !partialStatistics)
        return printable;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        if (zbirnik && !row->getBoolAttribute ("ign_stats", false))
            continue;
        printable.add (row);
    }
    return printable;
}

// Decides whether numrows includes one row more than the printable ones. The drawing code asks the
// same question, so that a counted summary row is also drawn.
bool PregledBaze::hasPrintSummaryRow() const
{
    return columnSpec.hasMeasures() && statistika != nullptr;
}

int PregledBaze::getPrintTableHeight (juce::Font font)
{
    // An estimate made without printLayout: a font height of 12.7 counts as 12, plus 4 makes 16,
    // and 9 rows with the header row give 160.
    return (int) (((float) (int) font.getHeight() + 4.0f) * (float) (getNumRows() + 1));
}

// Fills printLayout from scratch and returns the number of pages, 0 when there is neither a data
// row nor a summary row. Page offsets set by an earlier printTableResize are lost.
int PregledBaze::printTableInit (myPrint*, juce::Rectangle<int> area, juce::Font font, MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    const bool zbirnik = printFlag (settings, "zbirnik");
    // The border is a share of the font height: at the standard 0.2 a font of 10 gets 2.
    layout.cellborder = (float) printOption (settings, "tablecellborder", 0.2) * font.getHeight();

    const auto printable = getPrintableRows (zbirnik);
    layout.numrows = printable.size();
    if (hasPrintSummaryRow())
    {
        // The summary row takes the last index, numrows - 1; printTableSummaryRow relies on that.
        ++layout.numrows;
        MostrelLog::write ("PregledBaze::printTableInit", "Stejem tudi zadnjo summary vrstico");
    }

    const auto visible = getVisibleColumns();
    layout.colwidths.clearQuick();
    for (auto* column : visible)
    {
        const auto name = column->getStringAttribute ("name");
        float width = 0.0f;
        // The widths gathered here are just proportions, scaled to the area below, so the two
        // branches may use different units: text width in tableFont with a valid columnSpec,
        // otherwise the length of the longest attribute. With a valid columnSpec 10 is the width
        // of a column that has no width in characters.
        if (columnSpec.valid)
        {
            width = 10.0f;
            const int i = columnSpec.indexOfShown (name);
            const int chars = i >= 0 ? columnSpec.getWidthInChars (i) : 0;
            if (chars >= 1)
                width = tableFont.getStringWidthFloat (juce::String::repeatedString ("X", chars));
        }
        else
        {
            for (auto* row : printable)
                width = juce::jmax (width, (float) row->getStringAttribute (name).length());
        }
        layout.colwidths.add (width);
    }

    float total = 0.0f;
    for (auto w : layout.colwidths)
        total += w;
    // Widths of 10 and 30 in an area of 200 become 50 and 150.
    for (auto& w : layout.colwidths)
        // Columns with nothing to measure share the width evenly.
        w = total > 0.0f ? w / total * (float) area.getWidth()
                         : (float) area.getWidth() / (float) layout.colwidths.size();

    layout.printfont = font;
    // roww is the height of a row and colh that of the header row. Only the text part grows with
    // headerLines: a font of 10 with a border of 2 gives a roww of 14, and two header lines give a
    // colh of 24.
    layout.roww = 2.0f * layout.cellborder + font.getHeight();
    layout.colh = (layout.roww - 2.0f * layout.cellborder) * (float) settings.getOptions().headerLines.value_or (1)
                  + 2.0f * layout.cellborder;

    // A page always takes at least one row, so a low area can neither divide by
    // zero nor leave the page count growing without end.
    layout.rowsperpage = juce::jmax (1, (int) (((float) area.getHeight() - layout.colh) / layout.roww));
    // Rounds up: 45 rows at 20 per page give 2 by division, and since 40 is less than 45 a third
    // page is added.
    layout.numpages = layout.numrows / layout.rowsperpage;
    if (layout.numpages * layout.rowsperpage < layout.numrows)
        ++layout.numpages;
    layout.rowsperpage_offset = 0;

    MostrelLog::writeFormatted ("PregledBaze::printTableInit",
                                "font: roww:%.2f font pixels:%.2f font points:%.2f numrows: %d", (double) layout.roww,
                                (double) font.getHeight(), (double) font.getHeightInPoints(), layout.numrows);
    MostrelLog::writeFormatted ("PregledBaze::printTableInit",
                                "Printing setup total %d rows - %d rows per page x %d pages available %d",
                                layout.numrows, layout.rowsperpage, layout.numpages, area.getHeight());
    return layout.numpages;
}

// Lays the table out again when a later page offers a different area, without repeating or losing
// rows. The old values must be read before printTableInit, which overwrites them. Returns the new
// page count, or 0 when the page would start past the last row.
int PregledBaze::printTableResize (myPrint* target, juce::Rectangle<int> area, juce::Font font, int page,
                                   MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    const int previousRows = layout.rowsperpage;
    const int previousOffset = layout.rowsperpage_offset;
    const int previousPages = layout.numpages;

    printTableInit (target, area, font, settings);
    MostrelLog::writeFormatted ("PregledBaze::printTableResize", "page:%d prej je %d strani, offset je %d", page,
                                previousPages, previousOffset);

    // The page must start at the row the old layout had reached. With 20 rows per page before and
    // 30 now, page 1 starts at row 20, so the offset becomes 20 - 30 = -10 and 30 * 1 - 10 gives
    // 20 again.
    const int first = previousRows * page + previousOffset;
    layout.rowsperpage_offset = first - layout.rowsperpage * page;
    if (first >= layout.numrows)
        return 0;

    // Continuing that example with 45 rows: (45 + 10) / 30 is 1, which reaches row 20 only, so the
    // count goes up to 2 and page 1 is still within it.
    layout.numpages = (layout.numrows - layout.rowsperpage_offset) / layout.rowsperpage;
    if (layout.numpages * layout.rowsperpage + layout.rowsperpage_offset < layout.numrows)
        ++layout.numpages;
    MostrelLog::writeFormatted ("PregledBaze::printTableResize", "page:%d sedaj je %d strani, offset %d", page,
                                layout.numpages, layout.rowsperpage_offset);
    return layout.numpages;
}

// Page mode: the -1 for row makes the shared method start from the page number, with rows of equal
// height.
int PregledBaze::printTableFromPage (myPrint* target, juce::Rectangle<int> area, int page, int& y,
                                     MostrelPrintSettings& settings)
{
    return printTableFromRowOrPage (target, area, -1, page, y, settings);
}

// Row mode: starts at the given row, and each row takes the height its text needs.
int PregledBaze::printTableFromRow (myPrint* target, juce::Rectangle<int> area, int row, int& y,
                                    MostrelPrintSettings& settings)
{
    return printTableFromRowOrPage (target, area, row, -1, y, settings);
}

// Returns the index of the row to go on with, or 0 when nothing is passed on; y receives the lower
// end of what was placed. 0 cannot be mistaken for a row, because the first row of a call is
// placed whatever its height, so a row passed on has at least one before it.
int PregledBaze::printTableFromRowOrPage (myPrint* target, juce::Rectangle<int> area, int row, int page, int& y,
                                          MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    const bool zbirnik = printFlag (settings, "zbirnik");
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    TablePageState state;
    state.visible = getVisibleColumns();
    state.pageMode = row < 0;
    state.first = state.pageMode ? layout.rowsperpage * page + layout.rowsperpage_offset : row;
    printTableHeaderRow (target, area, settings, state);

    // The header row sets bold on the shared printfont, so it has to be switched off before the
    // data rows.
    layout.printfont.setBold (false);
    state.rowY = area.getY() + (int) layout.colh;
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    // A negative value means the data rows are through, and only then may the summary row follow.
    // A call that starts at the summary index finds no data rows left and comes straight here.
    auto passOn = printTableRows (target, area, zbirnik, state);
    if (passOn < 0 && hasPrintSummaryRow())
        passOn = printTableSummaryRow (target, area, state);
    if (passOn >= 0)
    {
        y = state.rowY;
        return passOn;
    }

    // The closing line under the last row. When printTableRows passes a row on it has already
    // drawn this line itself.
    if (target != nullptr && state.lastDrawnHeight > 0.0f)
    {
        float x = (float) area.getX();
        for (int i = 0; i < state.visible.size(); ++i)
        {
            const float w = i < layout.colwidths.size() ? layout.colwidths[i] : 0.0f;
            target->fillRect ({x, (float) state.rowY, w, juce::jmin (0.4f, state.lastDrawnHeight)});
            x += (float) (int) w;
        }
    }

    y = state.rowY;
    return 0;
}

// Style 0 gives white bold text on grey, other styles black text in a white framed cell, bold for
// style 1 alone. The fill colour left at the end of each branch is the one the text is drawn in.
void PregledBaze::printTableHeaderRow (myPrint* target, juce::Rectangle<int> area, MostrelPrintSettings& settings,
                                       const TablePageState& state)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const float cb = layout.cellborder;
    const int numVisible = state.visible.size();
    const int style = settings.getOptions().headerStyle.value_or (0);
    // Gets the number of header lines back from the layout: with a colh of 24, a roww of 14 and a
    // border of 2, 20 / 10 is 2. The lower limit keeps a font of no height from dividing by zero.
    const int hlines = (int) ((layout.colh - 2.0f * cb) / juce::jmax (0.001f, layout.roww - 2.0f * cb));
    float x = (float) area.getX();
    for (int i = 0; i < numVisible; ++i)
    {
        const float w = i < layout.colwidths.size() ? layout.colwidths[i] : 0.0f;
        const juce::Rectangle<float> cell (x, (float) area.getY(), w, layout.colh);
        if (style == 0)
        {
            if (target != nullptr)
            {
                target->setFill (printGrey);
                target->fillRect (cell);
                target->setFill (juce::Colours::white);
            }
            font.setBold (true);
        }
        else
        {
            if (target != nullptr)
            {
                // Inner sides are half as thick as outer ones, because two cells meet there.
                const float left = i == 0 ? 0.4f : 0.2f, right = i == numVisible - 1 ? 0.4f : 0.2f;
                target->setFill (juce::Colours::black);
                target->fillRect (cell);
                target->setFill (juce::Colours::white);
                target->fillRect ({x + left, cell.getY() + 0.2f, w - left - right, layout.colh - 0.4f});
                target->setFill (juce::Colours::black);
            }
            font.setBold (style == 1);
        }

        const auto text = getHeaderText (state.visible[i]->getStringAttribute ("name"));
        juce::GlyphArrangement glyphs;
        // A single line is squeezed to fit its cell. Several lines are wrapped instead, and there
        // the y passed on is the baseline of the first line, hence the added font height.
        if (hlines < 2)
            glyphs.addFittedText (font, text, x + cb, cell.getY() + cb, w - 2.0f * cb, layout.colh - 2.0f * cb,
                                  juce::Justification::centred, juce::jmax (1, hlines));
        else
            glyphs.addJustifiedText (font, text, x + cb, (float) area.getY() + font.getHeight(), w - 2.0f * cb,
                                     juce::Justification::horizontallyCentred);
        fillGlyphs (target, glyphs);
        // Columns advance by the whole part of their width. The data, summary and closing lines
        // step in the same way; a different step in one of them would put its borders out of line.
        x += (float) (int) w;
    }
}

// Returns -1 when the rows are through, else the index of the first row left for the next page.
// The text of a row is laid out first, since its height decides whether the row is placed, then
// the frames are filled and the text goes on top.
int PregledBaze::printTableRows (myPrint* target, juce::Rectangle<int> area, bool zbirnik, TablePageState& state)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const float cb = layout.cellborder;
    const int bottom = area.getY() + area.getHeight();
    const auto& visible = state.visible;
    const int numVisible = visible.size();
    // A visible column with no entry in the layout gets width 0 instead of a read past the array.
    auto widthOf = [&] (int i) { return i < layout.colwidths.size() ? layout.colwidths[i] : 0.0f; };

    const auto printable = getPrintableRows (zbirnik);
    for (int index = juce::jmax (0, state.first); index < printable.size(); ++index)
    {
        auto* item = printable[index];
        // A drawn height of 0 marks that this call has placed no row yet.
        const bool firstOfCall = state.lastDrawnHeight == 0.0f;
        const int rowY = state.rowY;

        juce::GlyphArrangement glyphs;
        float x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            const auto name = visible[i]->getStringAttribute ("name");
            juce::Justification justification (juce::Justification::left);
            juce::String text;
            // In zbirnik mode the column that getDelnaStatistikaColumn names for this row takes
            // its text from another source; the other columns are read as usual.
            if (zbirnik && visible[i]->getIntAttribute ("columnId", 0) == getDelnaStatistikaColumn (item))
                text = getTextForCellZbirnik (item, name, justification);
            else
                text = getTextForCell (item, name, justification);
            text = text.trim();
            // Page mode has a fixed row height, so the text is fitted into it on two lines at
            // most. Row mode wraps freely and takes the height from the result.
            if (state.pageMode)
                glyphs.addFittedText (font, text, x + cb, (float) rowY + cb, w - 2.0f * cb, layout.roww - 2.0f * cb,
                                      justification, 2);
            else
                glyphs.addJustifiedText (font, text, x + cb, (float) rowY + font.getHeight(), w - 2.0f * cb,
                                         justification);
            x += (float) (int) w;
        }

        const float h = state.pageMode ? layout.roww : glyphs.getBoundingBox (0, -1, true).getHeight() + cb;
        // Page mode keeps to the page arithmetic, so a row height that is not a
        // whole number cannot put a row on two pages. The first row of a call is
        // always placed: a row taller than the area would otherwise be passed
        // from page to page for ever.
        const bool beyondPage = state.pageMode && index >= state.first + layout.rowsperpage;
        // Height alone is not enough in page mode: with a roww of 14.6 and 300 free there are 20
        // rows per page, but they advance by 14 and end at 280, where one more would fit.
        // beyondPage stops that row, which the next page starts with.
        const bool tooLow = rowY + (int) h > bottom && !firstOfCall;
        const bool leftOut = beyondPage || tooLow;

        x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            // A row that is left out still draws a thin line at its top, which closes the table
            // under the row before it.
            if (leftOut)
            {
                if (target != nullptr && state.lastDrawnHeight > 0.0f)
                    target->fillRect ({x, (float) rowY, w, juce::jmin (0.4f, state.lastDrawnHeight)});
            }
            else
            {
                const auto inside = item->hasAttribute ("bkg_colour") && !zbirnik ? SQLtoXml::getBkgColour (item)
                                                                                  : juce::Colours::white;
                fillFrame (target, {x, (float) rowY, w, h}, 0.2f, i == 0 ? 0.4f : 0.2f, 0.2f,
                           i == numVisible - 1 ? 0.4f : 0.2f, inside);
            }
            x += (float) (int) w;
        }

        if (leftOut)
        {
            MostrelLog::writeFormatted ("PregledBaze::printTableFromRowOrPage",
                                        "prevelika vrstica %d, damo na drugo stran", index);
            return index;
        }
        if (rowY + (int) h > bottom)
            MostrelLog::writeFormatted ("PregledBaze::printTableFromRowOrPage",
                                        "row %d is higher than the free area, printed past its foot", index);

        fillGlyphs (target, glyphs);
        state.rowY += (int) h;
        state.lastDrawnHeight = h;
    }
    return -1;
}

// Returns -1 when the row is drawn or belongs to another page, its index when row mode must come
// back for it, and 0 when statistika is not a Statistika, which ends the table.
int PregledBaze::printTableSummaryRow (myPrint* target, juce::Rectangle<int> area, TablePageState& state)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const float cb = layout.cellborder;
    const int bottom = area.getY() + area.getHeight();
    const auto& visible = state.visible;
    const int numVisible = visible.size();
    auto widthOf = [&] (int i) { return i < layout.colwidths.size() ? layout.colwidths[i] : 0.0f; };

    const int summaryIndex = layout.numrows - 1;
    // With 40 data rows, 20 per page and a page starting at 20, the summary index 40 is not below
    // 40, so the row waits for the next page, which numpages already counts.
    const bool onThisPage = !state.pageMode || summaryIndex < state.first + layout.rowsperpage;
    const bool fits = state.rowY + (int) layout.roww <= bottom || state.lastDrawnHeight == 0.0f;
    if (!onThisPage)
        return -1;
    if (!fits)
    {
        // Row mode has no page count to bring the summary row back: pass it on.
        return state.pageMode ? -1 : summaryIndex;
    }

    auto* bar = dynamic_cast<Statistika*> (statistika.get());
    if (bar == nullptr)
    {
        MostrelLog::write ("PregledBaze::printTableFromRowOrPage", "ERROR: ni statistike");
        return 0;
    }

    const float ry = (float) state.rowY;
    int labelEnd = area.getX();
    juce::GlyphArrangement caption;
    if (bar->getTitle().isNotEmpty())
    {
        font.setBold (true);
        const auto title = juce::translate (bar->getTitle());
        const float cw = font.getStringWidthFloat (title);
        caption.addFittedText (font, title, (float) area.getX() + cb, ry + cb, cw, layout.roww - 2.0f * cb,
                               juce::Justification::centred, 1);
        font.setBold (false);
        // The title may be wider than the first column. Measured columns that start before
        // labelEnd are covered by the title and get no cell of their own.
        labelEnd = area.getX() + (int) (2.0f * cb + cw);

        float x = (float) area.getX();
        float captionWidth = 0.0f;
        for (int i = 0; i < numVisible; ++i)
        {
            const bool measured = bar->hasStats (visible[i]->getStringAttribute ("name"));
            // The same test starts the cells further down, so the title frame ends where they
            // begin. With columns of 50 and a labelEnd of 64 from the left edge, a measured third
            // column ends it at 100.
            if (measured && x >= (float) labelEnd)
                break;
            captionWidth += (float) (int) widthOf (i);
            x += (float) (int) widthOf (i);
        }
        fillFrame (target, {(float) area.getX(), ry, captionWidth, layout.roww}, 0.3f, 0.5f, 0.5f, 0.2f,
                   juce::Colours::white);
        fillGlyphs (target, caption);
    }

    float x = (float) area.getX();
    bool cellsStarted = false;
    for (int i = 0; i < numVisible; ++i)
    {
        const float w = widthOf (i);
        const auto name = visible[i]->getStringAttribute ("name");
        const bool measured = bar->hasStats (name);
        if (!cellsStarted && measured && x >= (float) labelEnd)
            cellsStarted = true;
        // Once the cells have started, columns without statistics get an empty frame too, which
        // keeps the row closed up to its right edge.
        if (cellsStarted)
        {
            fillFrame (target, {x, ry, w, layout.roww}, 0.3f, 0.2f, 0.5f, i == numVisible - 1 ? 0.5f : 0.2f,
                       juce::Colours::white);
            if (measured)
            {
                juce::Justification justification (juce::Justification::centred);
                juce::String text;
                // A column of kind S_label shows a translated text under its own key; the others
                // are formatted by getTextForCell like a data cell.
                if (bar->getStats (name).kind == StatCore::S_label)
                    text = juce::translate (columnSpec.prefix + "stats_" + name);
                else
                    text = getTextForCell (bar->getStatsItem(), name, justification);
                juce::GlyphArrangement value;
                value.addFittedText (font, text, x + cb, ry + cb, w - 2.0f * cb, layout.roww - 2.0f * cb, justification,
                                     2);
                fillGlyphs (target, value);
            }
        }
        x += (float) (int) w;
    }
    state.rowY += (int) layout.roww;
    state.lastDrawnHeight = layout.roww;
    return -1;
}

int PregledBaze::printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const float cb = layout.cellborder;
    font.setBold (false);
    y = area.getY();
    const int bottom = area.getY() + area.getHeight();
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    if (!hasPrintSummaryRow())
        return 0;
    auto* bar = dynamic_cast<Statistika*> (statistika.get());
    if (bar == nullptr)
    {
        MostrelLog::write ("PregledBaze::printTableStats", "ERROR: ni statistike");
        return 0;
    }

    juce::Array<juce::XmlElement*> measured;
    for (auto* column : getVisibleColumns())
        if (bar->hasStats (column->getStringAttribute ("name")))
            measured.add (column);

    auto isLabel = [bar] (juce::XmlElement* column)
    { return bar->getStats (column->getStringAttribute ("name")).kind == StatCore::S_label; };

    juce::StringArray values;
    int count = 0;
    float w = 0.0f;
    // Goes over all lines, not just those from start on, so the value column has the same width on
    // each page. Label columns add an empty text to keep values and measured at the same index.
    for (auto* column : measured)
    {
        juce::String text;
        if (!isLabel (column))
        {
            juce::Justification justification (juce::Justification::right);
            text = getTextForCell (bar->getStatsItem(), column->getStringAttribute ("name"), justification);
            juce::GlyphArrangement glyphs;
            glyphs.addJustifiedText (font, text, (float) area.getX() + cb, (float) area.getY() + font.getHeight(),
                                     (float) area.getWidth() - 2.0f * cb, juce::Justification::right);
            w = juce::jmax (w, glyphs.getBoundingBox (0, -1, true).getWidth() + 2.5f * cb);
            ++count;
        }
        values.add (text);
    }
    // Labels alone do not make a block.
    if (count < 1)
        return 0;

    auto captionArea = area;
    const auto valueArea = captionArea.removeFromRight ((int) (w + cb));
    const int total = measured.size();

    int lineY = area.getY();
    for (int i = juce::jmax (0, start); i < total; ++i)
    {
        auto* column = measured[i];
        juce::String caption, value;
        if (!isLabel (column))
        {
            caption = juce::translate (columnSpec.prefix + "stats_" + column->getStringAttribute ("name"));
            value = values[i];
        }

        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, caption, (float) captionArea.getX() + cb, (float) lineY + font.getHeight(),
                                 (float) captionArea.getWidth() - 2.0f * cb, juce::Justification::left);
        glyphs.addJustifiedText (font, value, (float) valueArea.getX() + cb, (float) lineY + font.getHeight(),
                                 (float) valueArea.getWidth() - 2.0f * cb, juce::Justification::right);
        const float h = glyphs.getBoundingBox (0, -1, true).getHeight() + 2.0f * cb;

        if ((float) lineY + h > (float) bottom)
        {
            y = lineY;
            // 0 would read as a finished block: the caller must come back for line 0.
            return i == 0 ? -1 : i;
        }

        fillFrame (
            target,
            {(float) captionArea.getX(), (float) lineY, (float) (captionArea.getWidth() + valueArea.getWidth()), h},
            i == 0 ? 0.5f : 0.3f, 0.2f, i == total - 1 ? 0.5f : 0.2f, 0.2f, juce::Colours::white);
        fillGlyphs (target, glyphs);
        lineY += (int) h;
    }

    y = lineY;
    return 0;
}

// Places one page of the table and returns true when it has ended. tablePage belongs to the
// caller, who must keep it between pages and start it at 0.
bool PregledBaze::printTableBand (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& tablePage)
{
    auto* target = pages.getTarget();
    auto& free = pages.free;
    // The free area can differ from page to page, for example below a title, so later pages go
    // through printTableResize, which keeps the row position.
    const int count = tablePage == 0 ? printTableInit (target, free, font, settings)
                                     : printTableResize (target, free, font, tablePage, settings);
    // A count of 0 is let through too, so a table without rows still prints its header row.
    if (tablePage < count || count == 0)
    {
        // A page always takes one row: one too tall for the area is cut.
        int y = free.getY();
        {
            ClipTo clip (target, free);
            printTableFromPage (target, free, tablePage, y, settings);
        }
        if (y > free.getBottom())
            MostrelLog::writeFormatted (pages.getTag(), "ERROR: table page %d does not fit the page, cut", tablePage);
        pages.takeTo (y);
    }

    // A table that reports no page for this index has ended: waiting for one
    // would break pages for ever.
    const bool done = getNumRows() < 1 || count == 0 || tablePage + 1 >= count;
    ++tablePage;
    return done;
}

// Places statistics lines and returns true when none are left. statsRow starts at -1, holds the
// next line between pages and is 0 at the end.
bool PregledBaze::printStatsBand (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& statsRow,
                                  UnfitLine unfit)
{
    auto* target = pages.getTarget();
    auto& free = pages.free;
    if (statsRow < 0)
        printTableInit (target, free, font, settings);
    // Has to be asked before takeTo uses up part of the page.
    const bool wholePage = pages.isEmptyPage();
    const int before = juce::jmax (0, statsRow);
    int y = free.getY();
    statsRow = printTableStats (target, free, statsRow, y);
    pages.takeTo (y);

    // A line higher than a whole page would come back on every page.
    if (statsRow != 0 && wholePage && statsRow <= before)
    {
        if (unfit == UnfitLine::cut)
        {
            MostrelLog::writeFormatted (pages.getTag(), "ERROR: statistics line %d does not fit an empty page, cut",
                                        before);
            {
                ClipTo clip (target, free);
                int below = 0;
                // The height of 1 << 20 lets the line pass the fit test, while the clip keeps the
                // drawing inside the free area. Lines after it fall below the clip and are not
                // counted as printed.
                printTableStats (target, free.withHeight (1 << 20), before, below);
            }
            pages.takeAll();
        }
        else
        {
            MostrelLog::writeFormatted (pages.getTag(),
                                        "ERROR: statistics line %d does not fit an empty page, left out", before);
        }
        // Goes on behind the line in either case. If it was the last one, the next call has
        // nothing to place and returns 0.
        statsRow = before + 1;
    }
    return statsRow == 0;
}

int PregledBaze::printPages (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                             myPrint* target, int pageTotal, const PageFrame& frame)
{
    MostrelPrintSettings settings;
    settings = printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);

    // These live outside the callback, so a part that is finished on one page is not started again
    // on the next. Returning false from the callback leaves the rest for a later page.
    bool headerDone = false;
    bool titleDone = frame.title.isEmpty();
    bool tableDone = !hasPrintTable();
    bool statsDone = !hasPrintStats();
    int tablePage = 0;
    int statsRow = -1;

    PageLoop pages (frame.tag, area, print, target);
    return pages.run (
        [&]
        {
            pages.footer (font, pageTotal);
            if (!headerDone)
            {
                if (!pages.header (font))
                    return false;
                headerDone = true;
            }

            if (!titleDone)
            {
                // Set before the attempt: a title meant for the first page alone is not tried
                // again if it fails there, while any other is retried on the next page.
                titleDone = frame.titleOnFirstPageOnly;
                if (!pages.title (font, frame.title))
                    return false;
                titleDone = true;
            }

            if (!tableDone)
            {
                // One font object serves the header, title, table and statistics, so each part
                // sets its height anew.
                font.setHeight ((float) settings.getOptions().fontSizeTable.value_or (10.0));
                tableDone = printTableBand (pages, font, settings, tablePage);
                // A finished table does not end the page: the statistics and the preparer block
                // follow in the space that is left.
                if (!tableDone)
                    return false;
            }

            if (!statsDone)
            {
                font.setHeight (11.0f);
                statsDone = printStatsBand (pages, font, settings, statsRow, UnfitLine::leftOut);
                if (!statsDone)
                    return false;
            }

            if (frame.preparerLabel.isEmpty())
                return true;
            return pages.place ("the preparer block", [&] (myPrint* to, juce::Rectangle<int>& a)
                                { return myPrint::printKrajUporabnik (to, font, a, print, frame.preparerLabel); });
        });
}

void PregledBaze::setReportPrintOptions (MostrelPrintSettings& dialogSettings)
{
    dialogSettings.update (printSettings);
    // Header style 2 gives framed white header cells in plain type.
    dialogSettings.setOptions ({.title = "report", .printName = "report", .headerStyle = 2});
    dialogSettings.loadUserSettings();
}

int PregledBaze::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                              myPrint* target, int pageTotal)
{
    return printPages (area, print, printSettings, target, pageTotal, {});
}
