#include "VolumeSliderPropertyComponent.h"

#include "data/values/NumberParse.h"
#include "ui/forms/MostrelPropertyPanel.h"

VolumeSliderPropertyComponent::VolumeSliderPropertyComponent (const juce::Value& value, const juce::String& label,
                                                              bool enable)
    : juce::PropertyComponent (label), slider (label), enableByMax (enable)
{
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setRange (0.0001, 100.0, 0.01);
    slider.getValueObject().referTo (value);
    setPreferredHeight (getPropertyHeight (this));
    slider.setEnabled (enableByMax);
    setMaxVolume (0.0001, 0.0002);
}

void VolumeSliderPropertyComponent::setMaxVolume (double maxVolume, double value)
{
    double start = 0.0001, interval = 0.01, step = 1.0;
    if (maxVolume < 0.01)
    {
        start = 0.000001;
        interval = step = 0.0001;
    }
    else if (maxVolume < 5.0)
    {
        step = 0.01;
    }
    if (slider.takesWholeNumbersOnly() && maxVolume >= 1.0)
        interval = step = 1.0;
    slider.setDragStep (step);

    // A range must end above its start: nothing to take is the empty range.
    if (maxVolume <= start)
        slider.setRange (0.0, 0.000001, 0.000001);
    else
        slider.setRange (start, maxVolume, interval);

    if (value > -1.0)
        slider.setValue (value, juce::sendNotificationAsync);

    if (enableByMax)
        slider.setEnabled (maxVolume > 0.0);

    slider.repaint();
    refresh();
}

void VolumeSliderPropertyComponent::setWholeNumbers()
{
    slider.setWholeNumbers (true);
    setMaxVolume (slider.getMaximum(), -1.0);
}

Quantity VolumeSliderPropertyComponent::quantityOf (const juce::Value& value)
{
    const auto held = value.getValue();
    if (held.isString())
        return Quantity::fromLitres (stringToDouble (held.toString().trim()));
    return Quantity::fromLitres ((double) held);
}
