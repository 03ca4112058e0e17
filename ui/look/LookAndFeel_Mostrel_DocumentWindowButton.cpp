/*
 * Paints a disc in the enclosing window's background colour, or in grey without such a window,
 * then a ring and a path in a contrasting colour. Size, colours and shape are worked out again at
 * each paint.
 */
#include "LookAndFeel_Mostrel_DocumentWindowButton.h"

LookAndFeel_Mostrel_DocumentWindowButton::LookAndFeel_Mostrel_DocumentWindowButton (const juce::String& name,
                                                                                    juce::Colour c,
                                                                                    const juce::Path& normal,
                                                                                    const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

LookAndFeel_Mostrel_DocumentWindowButton::~LookAndFeel_Mostrel_DocumentWindowButton() = default;

void LookAndFeel_Mostrel_DocumentWindowButton::paintButton (juce::Graphics& g, bool isMouseOverButton,
                                                            bool isButtonDown)
{
    using namespace juce;
    auto background = Colours::grey;
    if (auto* rw = findParentComponentOfClass<ResizableWindow>())
        background = rw->getBackgroundColour();

    const float cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
    // Half the shorter side times 0.65, or 0.60 while pressed: 40 by 30 pixels gives 9.75, and 9
    // when pressed.
    const float r = jmin (cx, cy) * (isButtonDown ? 0.60f : 0.65f);

    g.setColour (background);
    g.fillEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f);

    auto symbol = colour.contrasting (background, 0.6f);
    if (!isEnabled())
        symbol = symbol.withAlpha (0.6f);
    if (isMouseOverButton)
        symbol = symbol.brighter (0.4f);

    g.setColour (symbol);
    g.drawEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f, r * 0.2f);

    auto& shape = getToggleState() ? toggledShape : normalShape;
    // A square of side 1.1 r has its corners 0.78 r from the centre, clear of the ring, whose
    // stroke reaches in to 0.9 r.
    const float side = r * 1.1f;
    g.fillPath (shape, shape.getTransformToScaleToFit (cx - side * 0.5f, cy - side * 0.5f, side, side, true));
}
