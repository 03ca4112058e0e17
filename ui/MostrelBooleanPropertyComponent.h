#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A yes/no row bound to a Value, one row high. */
class MostrelBooleanPropertyComponent : public juce::BooleanPropertyComponent
{
public:
    MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name,
                                     const juce::String& buttonText);
};
