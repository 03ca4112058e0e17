#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text row bound to a Value: one row high, four rows when multi-line. No
    more than maxNumChars (its column's width) can be typed. A text the
    database cannot store, or one longer than maxNumChars set into the row, is
    refused with a box naming the row (see TypedTextCheck), and the value
    keeps what it held. Message thread only. */
class MostrelTextPropertyComponent : public juce::TextPropertyComponent
{
public:
    MostrelTextPropertyComponent (const juce::Value& value, const juce::String& name, int maxNumChars,
                                  bool isMultiLine);
};
