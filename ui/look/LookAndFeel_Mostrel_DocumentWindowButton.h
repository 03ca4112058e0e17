#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A round title-bar button of LookAndFeel_Mostrel: a symbol in a ring that
    takes the background colour of its window. */
class LookAndFeel_Mostrel_DocumentWindowButton : public juce::Button
{
public:
    LookAndFeel_Mostrel_DocumentWindowButton (const juce::String& name, juce::Colour colour,
                                              const juce::Path& normalShape, const juce::Path& toggledShape);
    ~LookAndFeel_Mostrel_DocumentWindowButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;
};
