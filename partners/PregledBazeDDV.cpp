/*
 * Lists the active VAT rates through CodeListBrowser, which gets its query and layout from the
 * constructor, and paints the kind column itself so that the stored number appears as a caption.
 */
#include "PregledBazeDDV.h"

#include "DDVEditor.h"
#include "DDVRecord.h"

namespace
{
    const char* const ddvQuery = "SELECT id,opis,stopnja,tip,active FROM ddv WHERE active=1";
    // Column ids count the query's columns from 1, so stopnja is 3 and tip is 4; reordering the
    // SELECT means changing both constants.
    constexpr int ddvStopnjaColumn = 3;
    constexpr int tipColumn = 4;
} // namespace

const ColumnSpec& PregledBazeDDV::getLayout()
{
    static const ColumnSpec layout ("ddv_", {"id", "active"}, {"opis", "stopnja", "tip"}, {6, 16, 6}, {15, 10, 15});
    return layout;
}

PregledBazeDDV::PregledBazeDDV (int editFlags) : CodeListBrowser (ddvQuery, editFlags, getLayout(), "opis")
{
    table.getHeader().setSortColumnId (ddvStopnjaColumn, false);
}

void PregledBazeDDV::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool selected)
{
    if (columnId != tipColumn)
    {
        PregledBaze::paintCell (g, rowNumber, columnId, width, height, selected);
        return;
    }

    g.setColour (juce::Colours::black);
    auto font = tableFont;
    // The font is capped at 70% of the row height: a 20 pixel row gives at most 14, so a larger
    // table font still fits.
    font.setHeight (juce::jmin (font.getHeight(), 0.7f * (float) height));
    g.setFont (font);
    if (auto* row = getRow (rowNumber))
        g.drawText (ddv::getTipText (row->getIntAttribute ("tip", 0)), 2, 0, width - 4, height,
                    juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (width - 1, 0, 1, height);
}

std::unique_ptr<MostrelWindowAction> PregledBazeDDV::createEditor (const juce::XmlElement* row, bool isNew)
{
    return std::make_unique<DDVEditor> (ddv::fromXml (row), isNew);
}

juce::String PregledBazeDDV::getEditorTitle (bool) const
{
    return TRANS ("ddv_editaction");
}
