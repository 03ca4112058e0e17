#pragma once

#include "ui/MostrelSliderPropertyComponent.h"

/**
    A form row with a quantity slider whose range follows the largest quantity
    allowed, usually the stock or the free space of the picked vessel (see
    setMaxVolume). Message thread only.
*/
class VolumeSliderPropertyComponent : public MostrelSliderPropertyComponent
{
public:
    /** A slider row bound to value. enableByMax: the slider is enabled exactly
        while the largest allowed quantity is above 0; a row made without it
        stays disabled. */
    VolumeSliderPropertyComponent (const juce::Value& value, const juce::String& label, bool enableByMax);

    /** The range becomes a tiny minimum to maxVolume, with steps of 0.0001 below
        0.01 L, 0.01 below 5 L and 1 from there. A maximum of 0 or less gives the
        empty range 0 to 0.000001. A value above -1 is set (within the range,
        notified asynchronously); -1 leaves the slider's value. */
    void setMaxVolume (double maxVolume, double value);

    juce::Slider& getSlider() noexcept { return slider; }

private:
    bool enableByMax;
};
