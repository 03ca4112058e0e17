#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A separator that is solid in its middle and fades out towards its ends. */
class StaticGradientComponent : public juce::Component
{
public:
    explicit StaticGradientComponent (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override {}

    juce::Colour colour{juce::Colours::black};
};
