#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Types a text into a slider's own text box and presses Enter, as a user
    does: the slider then reads it as it reads what a user types. False when
    the slider shows no text box. */
inline bool typeIntoSlider (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
        {
            box->setText (text, juce::sendNotificationSync);
            return true;
        }
    return false;
}
