#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider row bound to a Value, one row high. */
class MostrelSliderPropertyComponent : public juce::SliderPropertyComponent
{
public:
    MostrelSliderPropertyComponent (const juce::Value& value, const juce::String& name, double rangeMin,
                                    double rangeMax, double interval, double skewFactor = 1.0);
};
