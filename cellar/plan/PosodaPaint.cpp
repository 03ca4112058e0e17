/*
 * Draws a vessel in layers from back to front: glow, type drawing, veil, text, fill bar and, when
 * selected, the outline. Sizes follow from the component's bounds and from the label font's
 * height, the unit that decides which text lines fit. The text and the bar both take the fill from
 * getFill, so the percentage and the bar agree.
 */
#include "Posoda.h"

#include "data/values/NumberFormat.h"

#include <cmath>

namespace
{
    juce::Font labelFont()
    {
        // The look and feel gives its font for a label, so an empty one is made just to ask.
        juce::Label label;
        return juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (label);
    }

    juce::Rectangle<float> vesselArea (const juce::Component& c)
    {
        // The inset leaves room for the selection outline, 3 pixels wide and so reaching 1.5
        // pixels outside this area.
        return c.getLocalBounds().toFloat().reduced (2.0f);
    }
} // namespace

int Posoda::getTextUnit()
{
    return (int) labelFont().getHeight();
}

std::optional<double> Posoda::getFill() const
{
    // Without a capacity there is no fill to show (and the division would
    // give no number).
    if (!(posoda.volumen > 0.0))
        return std::nullopt;
    const double fill = posoda.zaloga / posoda.volumen;
    if (!std::isfinite (fill))
        return std::nullopt;
    // Stock above the capacity shows as full and negative stock as empty: 1200 in 1000 gives 1.
    return juce::jlimit (0.0, 1.0, fill);
}

juce::AttributedString Posoda::getContentText() const
{
    const auto font = labelFont();
    const int u = getTextUnit();
    const float height = vesselArea (*this).getHeight();
    const auto black = juce::Colours::black;

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (posoda.oznaka, font.withHeight (1.5f * (float) u), black);

    // With a unit of 15 the content needs more than 90 pixels, the stock 105, the percentage 150
    // and the quality 195. The quality still stands above the percentage in the text.
    if (height > 6.0f * (float) u)
    {
        if (posoda.isEmpty())
        {
            text.append ("\n" + TRANS ("prazna posoda"), font, black);
        }
        else
        {
            auto line = "\n" + posoda.sorta;
            if (posoda.letnik >= 99)
                line << " " << posoda.letnik;
            text.append (line, font, black);
            if (posoda.isTyped())
                text.append ("(T)", font.withHeight (0.5f * (float) u), black);
        }
    }

    if (height > 7.0f * (float) u)
        text.append ("\n" + formatNumber0 (posoda.zaloga) + "/" + formatNumber0 (posoda.volumen) + "L", font, black);

    if (height > 13.0f * (float) u && posoda.isTyped())
        text.append ("\n" + posoda.tipizacija.kvalitetaoznaka, font, black);

    if (height > 10.0f * (float) u)
        if (const auto fill = getFill())
            text.append ("\n" + juce::String ((int) (100.0 * *fill)) + "%", font, black);

    return text;
}

void Posoda::paint (juce::Graphics& g)
{
    const auto area = vesselArea (*this);
    const auto centre = area.getCentre();
    const auto base = findColour (juce::ResizableWindow::backgroundColourId, false).withAlpha (1.0f);

    // Glow behind the drawing.
    const auto glow = base.contrasting (1.0f);
    g.setGradientFill (
        juce::ColourGradient (glow.withAlpha (0.8f), centre, glow.withAlpha (0.0f), {area.getX(), centre.y}, true));
    g.fillRect (area);

    // Type 2 has the first drawing, index 0; without a drawing the other layers still appear.
    if (auto* drawing = getIcon (posoda.tip - 2))
        drawing->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);

    // Veil that keeps the text readable over the drawing.
    g.setGradientFill (juce::ColourGradient (base.withAlpha (0.5f), centre, base.withAlpha (0.0f),
                                             {area.getX() + 0.1f * area.getWidth(), centre.y}, true));
    g.fillRect (area);

    const int u = getTextUnit();
    // The box starts one unit below the top; type 3 moves it up to the top edge, type 7 one unit
    // beyond it.
    auto textBox = area.withTrimmedTop ((float) u);
    if (posoda.tip == 3)
        textBox.translate (0.0f, (float) -u);
    else if (posoda.tip == 7)
        textBox.translate (0.0f, -2.0f * (float) u);
    const auto text = getContentText();
    if (text.getText().isNotEmpty() && g.getClipBounds().toFloat().intersects (textBox))
        text.draw (g, textBox);

    // The bar lies in the lowest 15 percent of the area. A fill of 0.25 in a bar 80 wide trims 60
    // from the right and leaves 20; no fill trims it all, leaving just the frame.
    const auto bar = area.withTrimmedTop (0.85f * area.getHeight()).reduced (5.0f);
    const auto variety = juce::Colour ((juce::uint32) posoda.barva);
    const double fill = getFill().value_or (0.0);
    // withAlpha replaces the alpha of the stored colour, so one stored without alpha is visible
    // too.
    g.setColour (variety.withAlpha (0.5f));
    g.fillRoundedRectangle (bar.withTrimmedRight ((float) (1.0 - fill) * bar.getWidth()), 5.0f);
    g.setColour (juce::Colour::contrasting (variety, base).withAlpha (0.8f));
    g.drawRoundedRectangle (bar, 5.0f, 2.0f);

    if (selected)
    {
        g.setColour (juce::Colour (0xAA2C6FD1));
        g.drawRoundedRectangle (area, 10.0f, 3.0f);
    }
}
