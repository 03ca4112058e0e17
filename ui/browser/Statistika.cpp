/*
 * Draws one line of column results that keeps in step with a table's header. recalculate feeds the
 * owner's rows through StatCore into the results element, and paint reads that element back column
 * by column, so a paint never counts rows. Column positions are not stored: each paint derives
 * them from the header's widths and the viewport's scroll offset, and a move of the header
 * triggers the repaint.
 */
#include "Statistika.h"

#include "data/system/MostrelLog.h"
#include "ui/browser/PregledBaze.h"

Statistika::Statistika (PregledBaze& browser)
    : juce::ComponentMovementWatcher (&browser.getTable().getHeader()),
      results (std::make_unique<juce::XmlElement> ("ITEM")), table (browser.getTable()), owner (browser)
{
    if (browser.getColumnSpec().valid)
        initMeasures (browser.getColumnSpec(), titleKey);
}

Statistika::~Statistika() = default;

void Statistika::recalculate()
{
    // Without the reset the rows would be added to the totals of the previous count.
    resetValues();
    for (int i = owner.MySQLtoXml::getNumRows() - 1; i >= 0; --i)
        if (auto* row = owner.getRow (i))
            addRow (row);
    storeResults (results.get());
    repaint();
}

void Statistika::paint (juce::Graphics& g)
{
    auto& header = table.getHeader();
    const int outline = table.getOutlineThickness();
    auto area = getLocalBounds();

    // The outline strips at both sides are cut off the area first. The clip set afterwards keeps
    // columns that scroll past the edge from painting over them.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (area.removeFromLeft (outline));
    g.fillRect (area.removeFromRight (outline));
    g.reduceClipRegion (area);
    g.fillRect (area.withTop (area.getBottom() - 1));
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (area.withTrimmedBottom (1));

    // Without a title this is the left edge of the area, so the test in the loop then skips just
    // the columns scrolled out at the left.
    int titleEnd = area.getX();
    if (titleKey.isNotEmpty())
    {
        const juce::Font bold ((float) area.getHeight() * 0.5f, juce::Font::bold);
        const auto title = juce::translate (titleKey);
        auto box = area.withWidth (juce::roundToInt (bold.getStringWidthFloat (title)) + 8);
        g.setColour (juce::Colours::black);
        g.setFont (bold);
        g.drawFittedText (title, box.reduced (4, 0), juce::Justification::centredLeft, 1);
        titleEnd = box.getRight();
    }

    const auto& layout = owner.getColumnSpec();
    const int numColumns = header.getNumColumns (false);
    // Starts left of the area by the scrolled distance: with an outline of 1, a view position of
    // 50 and widths of 80 and 100, the columns span -49 to 31 and 31 to 131.
    int x = area.getX() - table.getViewport()->getViewPositionX();

    for (int id = 1; id <= numColumns; ++id)
    {
        // Column ids run from 1 and count hidden columns too, so a hidden one is passed over
        // without moving x.
        if (!header.isColumnVisible (id))
            continue;

        const int width = header.getColumnWidth (id);
        const int left = x;
        x += width;

        if (x <= titleEnd)
            continue; // slid under the title box
        if (left > area.getRight())
            break;

        // Restores origin and clip at the end of each pass. Without it the offsets of successive
        // columns would add up.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (left, 0);
        g.reduceClipRegion (0, 0, width, getHeight());

        const auto name = owner.getAttributeNameForColumnId (id);
        // hasStats is asked first because getStats logs an error for a name it does not find.
        if (layout.valid && hasStats (name))
        {
            const auto box = juce::Rectangle<int> (0, 0, width, getHeight()).reduced (4, 0);
            const float fontHeight = (float) box.getHeight() * 0.5f;
            g.setColour (juce::Colours::black);

            if (getStats (name).kind == S_label)
            {
                g.setFont (juce::Font (fontHeight, juce::Font::bold));
                g.drawFittedText (juce::translate (layout.prefix + "stats_" + name), box,
                                  juce::Justification::centredLeft, 1);
            }
            else
            {
                auto justification = juce::Justification (juce::Justification::centred);
                // The results element stands in for a row, so a total goes through the same cell
                // formatting as the figures above it.
                const auto text = owner.getTextForCell (results.get(), name, justification);
                g.setFont (juce::Font (fontHeight));
                g.drawFittedText (text, box, justification, 1);
            }
        }

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (width - 1, 0, 1, getHeight());

        if (x >= area.getRight())
            break;
    }
}

void Statistika::resized()
{
    // Nothing is laid out here, as paint works out its geometry from the current bounds.
    MostrelLog::write ("Statistika::resized", "here");
}
void Statistika::childBoundsChanged (juce::Component*)
{
    MostrelLog::write ("Statistika::childBoundsChanged", "here");
}
void Statistika::parentSizeChanged()
{
    MostrelLog::write ("Statistika::parentSizeChanged", "here");
}

void Statistika::componentMovedOrResized (bool wasMoved, bool)
{
    // A sideways scroll moves the header, which changes the view position that paint starts from.
    if (wasMoved)
        repaint();
}
