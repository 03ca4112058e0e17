/*
 * Fills the component with a radial gradient, full colour at the centre and fully transparent at
 * the distance of its corners.
 */
#include "StaticGradientComponent.h"

StaticGradientComponent::StaticGradientComponent (const juce::String& name) : juce::Component (name) {}

void StaticGradientComponent::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (colour, (float) getWidth() * 0.5f, (float) getHeight() * 0.5f,
                                             colour.withAlpha (0.0f), 0.0f, 0.0f, true));
    g.fillAll();
}
