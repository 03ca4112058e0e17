#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A text row bound to a Value that takes only whole numbers from minimum to
    maximum: anything else typed into it (a number outside, a fraction, a
    word) is refused and the row shows the value it had. A value accepted from
    the row is stored as an int. One row high. Message thread only.
*/
class MostrelIntegerPropertyComponent : public juce::TextPropertyComponent
{
public:
    MostrelIntegerPropertyComponent (const juce::Value& value, const juce::String& name, int minimum, int maximum);

    /** Whether the text is a whole number from minimum to maximum. */
    static bool isAccepted (const juce::String& text, int minimum, int maximum);
};
