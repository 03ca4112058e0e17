#include "ColourV.h"

#include "ui/browser/PregledBaze.h"

ColourV::ColourV (PregledBaze& browser) : owner (browser), colour ((juce::uint32) 0)
{
    // A click on the swatch selects or chooses its row like a click on any cell.
    setInterceptsMouseClicks (false, false);
    setSize (10, 24);
}

ColourV::~ColourV() = default;

void ColourV::setRow (int row)
{
    int argb = 0;
    if (auto* item = owner.getRow (row))
        argb = item->getStringAttribute ("barva").getIntValue();

    colour = juce::Colour ((juce::uint32) argb);

    // The variety table keeps plain RGB numbers: no alpha byte means opaque.
    if (colour.getAlpha() == 0)
        colour = colour.withAlpha ((juce::uint8) 255);
    repaint();
}

void ColourV::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
