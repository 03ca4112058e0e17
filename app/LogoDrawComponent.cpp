/*
 * Animates the intro logo: a timer advances one phase value, and paint() turns it into a band of
 * strokes with the SVG mark, parsed once in the constructor, drawn on top.
 */
#include "LogoDrawComponent.h"

#include "MainContentComponent.h"

#include <cmath>

namespace
{
    // The program's own mark: a wine glass over the name, 354.331 x 283.465 units.
    const char* const logoSvg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="354.331" height="283.465" viewBox="0 0 354.331 283.465">
  <path d="M137 30 L217 30 Q222 95 177 125 Q132 95 137 30 Z" fill="#8b1a3a" stroke="#f2e6c9" stroke-width="5"/>
  <path d="M177 125 L177 185" stroke="#f2e6c9" stroke-width="7"/>
  <path d="M142 192 Q177 178 212 192" fill="none" stroke="#f2e6c9" stroke-width="7" stroke-linecap="round"/>
  <path d="M143 58 Q177 68 211 58 Q209 92 177 112 Q145 92 143 58 Z" fill="#b0304f"/>
  <text x="177" y="250" font-family="DejaVu Sans" font-size="46" font-weight="bold" fill="#f2e6c9" text-anchor="middle">Mostrel</text>
</svg>)svg";
} // namespace

LogoDrawComponent::LogoDrawComponent (MainContentComponent* content) : mainContent (content)
{
    if (auto xml = juce::parseXML (logoSvg))
        logoDrawing = juce::Drawable::createFromSVG (*xml);
    startTimer (33);
}

LogoDrawComponent::~LogoDrawComponent()
{
    stopTimer();
}

void LogoDrawComponent::timerCallback()
{
    repaint();
    // About 30 steps a second add some 0.6 to the phase, so a full swing of 2 pi takes roughly ten
    // seconds.
    elapsed += 0.02f;
}

void LogoDrawComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float y0 = h * 0.44f;

    juce::Path path;
    int i = 0;
    for (float x = 5.0f; x < w; x += 10.0f, ++i)
    {
        // At a height of 300 the band is centred on 132; this end swings 15 pixels either way, the
        // other 30 and twice as fast. The term with i shifts neighbouring strokes against each
        // other, which makes the wave.
        const float y1 = y0 + std::sin ((float) i * 0.38f + elapsed) * h * 0.05f;
        const float y2 = y0 + std::sin (elapsed * 2.0f + (float) i * 0.2f) * h * 0.1f;
        juce::Path line;
        line.addLineSegment ({x, y1, x, y2}, 2.0f);
        path.addPath (line);
        path.addEllipse (x - 3.0f, y1 - 3.0f, 6.0f, 6.0f);
        path.addEllipse (x - 3.0f, y2 - 3.0f, 6.0f, 6.0f);
    }
    g.setColour (juce::Colour::greyLevel (0.4f));
    g.fillPath (path);

    // Null when the SVG could not be parsed; the strokes then stand alone.
    if (logoDrawing != nullptr)
    {
        const auto area = getLocalBounds().reduced (20, getHeight() / 4).toFloat();
        logoDrawing->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void LogoDrawComponent::mouseUp (const juce::MouseEvent&)
{
    // The call deletes the intro panel and this component with it, so nothing may use a member
    // afterwards.
    if (mainContent != nullptr)
        mainContent->closeIntroScreen();
}
