#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A settings row whose editor belongs to a part of the program that is not
    there yet: its label and button text are shown, the button is disabled. */
class DisabledPropertyComponent : public juce::ButtonPropertyComponent
{
public:
    DisabledPropertyComponent (const juce::String& label, const juce::String& buttonText);

    void buttonClicked() override {}
    juce::String getButtonText() const override { return buttonText; }

private:
    juce::String buttonText;
};
