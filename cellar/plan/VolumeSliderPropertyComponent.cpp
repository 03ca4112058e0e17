#include "VolumeSliderPropertyComponent.h"

VolumeSliderPropertyComponent::VolumeSliderPropertyComponent (const juce::Value& value, const juce::String& label,
                                                              bool enable)
    : MostrelSliderPropertyComponent (value, label, 0.0001, 100.0, 1.0, 1.0), enableByMax (enable)
{
    slider.setEnabled (enableByMax);
    setMaxVolume (0.0001, 0.0002);
}

void VolumeSliderPropertyComponent::setMaxVolume (double maxVolume, double value)
{
    double start = 0.0001, interval = 1.0;
    if (maxVolume < 0.01)
    {
        start = 0.000001;
        interval = 0.0001;
    }
    else if (maxVolume < 5.0)
    {
        interval = 0.01;
    }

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
