/*
 * Sets up a slider row whose range, step and skew go unchanged to the JUCE base class, adding only
 * the height that getPropertyHeight() gives.
 */
#include "MostrelSliderPropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelSliderPropertyComponent::MostrelSliderPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                double rangeMin, double rangeMax, double interval,
                                                                double skewFactor)
    : juce::SliderPropertyComponent (value, name, rangeMin, rangeMax, interval, skewFactor)
{
    setPreferredHeight (getPropertyHeight (this));
}
