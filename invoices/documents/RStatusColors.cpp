/*
 * Collects status colours with their texts and paints them as a legend of equally high rows under
 * a title. addEntries reads the status names once, settles the text and tint of each swatch and
 * appends it; paint then works from the stored entries alone, without touching the database.
 * Entries appear from top to bottom in the order in which they were added.
 */
#include "RStatusColors.h"

#include "data/session/SQLtoXml.h"

RStatusColors::RStatusColors()
{
    // An opaque component must cover its whole area, which paint does by filling the background
    // first.
    setOpaque (true);
}

RStatusColors::~RStatusColors() = default;

void RStatusColors::addEntry (int status, juce::Colour colour, const juce::String& text)
{
    entries.push_back ({status, colour, text});
}

void RStatusColors::addEntries (std::initializer_list<Swatch> swatches)
{
    juce::StringArray names;
    juce::Array<int> ids;
    loadStatusNames (names, ids);
    // A text key of its own wins over the table's name, so one status can appear twice with
    // different texts. A status that is not among the active ones gets an empty text.
    for (const auto& swatch : swatches)
        addEntry (swatch.status, tint (swatch.colour, swatch.alpha),
                  swatch.textKey != nullptr ? juce::translate (swatch.textKey)
                                            : getStatusName (names, ids, swatch.status));
}

void RStatusColors::loadStatusNames (juce::StringArray& names, juce::Array<int>& ids)
{
    SQLtoXml data;
    if (data.sqlQuery ("SELECT * FROM racunstatus WHERE active=1;") == nullptr)
        return;

    for (auto* row : data.getRows())
    {
        // Name and id are added together, so the same index in both lists means the same status;
        // getStatusName relies on that.
        names.add (juce::translate ("RacunStatus_" + row->getStringAttribute ("ime").trim()));
        ids.add (row->getIntAttribute ("id", 0));
    }
}

juce::String RStatusColors::getStatusName (const juce::StringArray& names, const juce::Array<int>& ids, int status)
{
    const int i = ids.indexOf (status);
    return i >= 0 ? names[i] : juce::String();
}

juce::Colour RStatusColors::tint (juce::Colour colour, float alpha)
{
    // An alpha of 0.3 gives 76.79, cut to 76. The factor stays below 256 so that 1.0 gives 255 and
    // does not wrap round to 0 in the byte.
    return colour.withAlpha ((juce::uint8) (int) (alpha * 255.996f));
}

void RStatusColors::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    auto area = getLocalBounds();
    const auto title = area.removeFromTop ((int) (g.getCurrentFont().getHeight() * 1.5f));
    g.setColour (juce::Colours::black);
    g.drawText (TRANS ("Stanje racuna"), title.reduced (4), juce::Justification::centredLeft, true);

    if (entries.empty())
        return;

    // The early return above keeps this from dividing by zero. The division drops the remainder: a
    // height of 205 with 4 entries gives rows of 51 and leaves 1 pixel at the bottom.
    const int rowHeight = (int) (area.getHeight() / (int) entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const juce::Rectangle<int> row (area.getX(), area.getY() + (int) i * rowHeight, area.getWidth(), rowHeight);
        // The swatch is a square as wide as the row is high, less 5 on each side: a row of 40
        // gives 30 by 30.
        const auto swatch = row.withWidth (rowHeight).reduced (5).toFloat();
        const auto& entry = entries[i];

        g.setColour (entry.colour);
        g.fillRoundedRectangle (swatch, 5.0f);
        // The outline uses the full colour so that a swatch with a low alpha still stands out from
        // the background.
        g.setColour (entry.colour.withAlpha (1.0f));
        g.drawRoundedRectangle (swatch, 5.0f, 2.0f);

        g.setColour (juce::Colours::black);
        g.drawText (entry.text, row.withTrimmedLeft (rowHeight).reduced (2), juce::Justification::centredLeft, true);
    }
}
