/*
 * Ties a slider's text box to the program's number formatting and parsing, so that typed and shown
 * numbers follow the same rules.
 */
#include "MostrelSliderPropertyComponent.h"

#include "MostrelPropertyPanel.h"

#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"

MostrelSliderPropertyComponent::MostrelSliderPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                double rangeMin, double rangeMax, double interval,
                                                                double skewFactor)
    : juce::SliderPropertyComponent (value, name, rangeMin, rangeMax, interval, skewFactor)
{
    setPreferredHeight (getPropertyHeight (this));

    // The box shows and reads numbers as every other field does, with the
    // decimal separator of the interface language.
    slider.textFromValueFunction = [this] (double v)
    {
        const int decimals = slider.getNumDecimalPlacesToDisplay();
        // The count comes from the interval: 0.25 gives 2 decimals. A whole interval gives 0 and
        // an interval of 0 gives 7, and both take the plain conversion below.
        if (decimals > 0 && decimals <= 6)
            return formatNumber (v, decimals);
        return juce::String (v).replace (".", juce::translate ("decimalna_vejica"));
    };
    slider.valueFromTextFunction = [] (const juce::String& text) { return parseNumber (text, 6); };
    // The base constructor filled the box before these functions were set, so its text is made
    // anew.
    slider.updateText();
}
