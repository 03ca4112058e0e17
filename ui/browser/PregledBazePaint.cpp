/*
 * Draws the table on screen: row backgrounds, cell text and a bubble in the middle with the search
 * text or a message that there is no data. lookAndFeelChanged sets tableFont, which paintCell
 * draws with and printTableInit measures column widths with. resized shares the height between the
 * table and the statistics bar below it.
 */
#include "PregledBaze.h"

#include "data/system/MostrelLog.h"
#include "ui/browser/Statistika.h"

namespace
{
    // A throwaway Label is enough to ask the look and feel for its standard label font.
    juce::Font plainLabelFont (juce::LookAndFeel& lookAndFeel)
    {
        juce::Label plain;
        return lookAndFeel.getLabelFont (plain);
    }
} // namespace

//==============================================================================
void PregledBaze::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool selected)
{
    // The fills are stacked, not alternatives: a selected row that is also deleted shows red at
    // 0.2 over the light blue. bkg_colour comes last and so lies on top of the others.
    if (selected)
        g.fillAll (juce::Colour::fromRGB (173, 216, 230));

    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    if (row->getBoolAttribute ("deleted", false))
        g.fillAll (juce::Colour::fromRGB (255, 0, 0).withAlpha (0.2f));
    if (row->getBoolAttribute ("inserted", false))
        g.fillAll (juce::Colour::fromRGB (0, 128, 0).withAlpha (0.2f));
    if (row->getBoolAttribute ("modified", false))
        g.fillAll (juce::Colour::fromRGB (0, 0, 255).withAlpha (0.2f));
    if (row->hasAttribute ("bkg_colour"))
        g.fillAll (SQLtoXml::getBkgColour (row));
}

void PregledBaze::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    g.setColour (juce::Colours::black);
    auto font = tableFont;
    // Works on a copy, so tableFont keeps its size. A cell 20 high allows a font of at most 14.
    font.setHeight (juce::jmin (font.getHeight(), 0.7f * (float) height));
    g.setFont (font);

    if (auto* row = getRow (rowNumber))
    {
        auto justification = juce::Justification (juce::Justification::centred);
        const auto text = getTextForCell (row, getAttributeNameForColumnId (columnId), justification);
        g.drawText (text, 2, 0, width - 4, height, justification, true);
    }

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (width - 1, 0, 1, height);
}

void PregledBaze::paintOverChildren (juce::Graphics& g)
{
    const bool hasRows = getNumRows() > 0;
    if (hasRows && searchText.isEmpty())
        return;

    const auto font = plainLabelFont (getLookAndFeel()).boldened();
    const auto text = hasRows ? searchText : TRANS ("Tabela ni podatkov");
    const float fontHeight = font.getHeight();
    const float width = font.getStringWidthFloat (text) + (hasRows ? 2.0f : 1.5f) * fontHeight;
    const auto centre = (hasRows ? getLocalBounds() : table.getBounds()).getCentre().toFloat();
    const auto bubble = juce::Rectangle<float> (width, 1.5f * fontHeight).withCentre (centre);

    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    g.setColour (background.withAlpha (0.8f));
    g.fillRoundedRectangle (bubble, 10.0f);
    g.setColour (background.contrasting().withAlpha (0.8f));
    g.drawRoundedRectangle (bubble, 10.0f, 2.0f);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (text, bubble, juce::Justification::centred, false);
}

void PregledBaze::lookAndFeelChanged()
{
    tableFont = plainLabelFont (juce::LookAndFeel::getDefaultLookAndFeel());
    repaint();
}

void PregledBaze::resized()
{
    MostrelLog::write ("PregledBaze::resized", "here");

    auto area = getLocalBounds();
    const int rowHeight = table.getRowHeight();
    const int headerHeight = table.getHeader().getHeight();
    const int outline = table.getOutlineThickness();
    const int bar = table.getHorizontalScrollBar().isVisible() ? table.getHorizontalScrollBar().getHeight() : 0;
    const int content = getNumRows() * rowHeight + bar + 2 * outline + headerHeight;

    if (statistika != nullptr && getNumRows() > 0)
    {
        // Example with height 400 and header 30: content of 300 is within 370, so the strip is the
        // bottom 100 and the bar sits right under the last row. Content of 390 is over 370, so the
        // strip is one row high and the table scrolls above it.
        const auto strip = content > area.getHeight() - headerHeight
                               ? area.removeFromBottom (rowHeight)
                               : area.removeFromBottom (area.getHeight() - content);
        statistika->setBounds (strip.getX(), strip.getY(), strip.getWidth(), headerHeight);
    }

    table.setBounds (area);
}
