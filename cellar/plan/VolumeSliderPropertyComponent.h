#pragma once

#include "QuantitySlider.h"
#include "cellar/Quantity.h"

/**
    A form row with a quantity slider whose range follows the largest quantity
    allowed, usually the stock or the free space of the picked vessel (see
    setMaxVolume). Dragging moves by the row's step; a typed quantity and the
    range's ends are kept to the hundredth, and a text that is not a number or
    lies outside the range is refused (QuantitySlider). Message thread only.
*/
class VolumeSliderPropertyComponent : public juce::PropertyComponent
{
public:
    /** A slider row bound to value. enableByMax: the slider is enabled exactly
        while the largest allowed quantity is above 0; a row made without it
        stays disabled. */
    VolumeSliderPropertyComponent (const juce::Value& value, const juce::String& label, bool enableByMax);

    /** The range becomes a tiny minimum to maxVolume, held to steps of 0.0001
        below 0.01 L and to the hundredth from there; a drag moves by 0.0001
        below 0.01 L, by 0.01 below 5 L and by whole litres from there. A
        maximum of 0 or less gives the empty range 0 to 0.000001. A value above
        -1 is set (within the range, notified asynchronously); -1 leaves the
        slider's value. */
    void setMaxVolume (double maxVolume, double value);

    /** A row of whole pieces: typed values, the range's steps and a drag are
        whole numbers, and a typed fraction is refused. */
    void setWholeNumbers();

    /** The slider's value as the exact quantity it stands for. */
    Quantity getQuantity() const noexcept { return Quantity::fromLitres (slider.getValue()); }

    /** The quantity a row's Value holds, to the hundredth: the slider's number,
        or a text set into it (with either decimal mark) before the slider took
        it over; never the number cut through its text. */
    static Quantity quantityOf (const juce::Value& value);

    juce::Slider& getSlider() noexcept { return slider; }
    QuantitySlider& getQuantitySlider() noexcept { return slider; }

    void refresh() override {}

private:
    QuantitySlider slider;
    bool enableByMax;
};
