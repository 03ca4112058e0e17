#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text row bound to a Value: one row high, four rows when multi-line. */
class MostrelTextPropertyComponent : public juce::TextPropertyComponent
{
public:
    MostrelTextPropertyComponent (const juce::Value& value, const juce::String& name, int maxNumChars,
                                  bool isMultiLine);
};
