#pragma once

#include "KletnaOperacija.h"

class PosodaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    The wine transfer (racking): a quantity moved from a source vessel into a
    target vessel, with a loss taken from the source on the way. Every wine of
    the source moves in proportion to its share (Razdelitev), so the target
    gets the same blend. OK posts a journal row of operation 6, a movement out
    of the source and one into the target per wine, a loss row per wine, the
    target's typing, price and VAT, the treatments and the analysis, whole or
    not at all.

    Slots: vessel 1 the source, 2 the target (which gets typing, price and
    VAT); variety 1 the typing variety; nine agents. Owned by its window;
    message thread only.
*/
class Pretok : public KletnaOperacija
{
public:
    Pretok();
    ~Pretok() override;

    /** The editor for the main window. */
    static std::unique_ptr<MostrelWindowAction> launch();

    /** Takes the source (1) or the target (2): shows its state, sets the
        sliders' ranges while both are chosen (disables them otherwise), and
        for the target fills the typing rows, VAT and price from it. */
    void setPosodaIDN (posoda vessel, int which) override;

    /** A new loss lowers the largest quantity to what the source keeps
        beside it, within the target's free space. */
    void valueChanged (juce::Value& value) override;

    juce::Result post() override { return savePretok(); }

    /** The posting; false with the reason as the error text. */
    juce::Result savePretok();

    juce::Value stanjeIz, stanjeV, kolicina, kalo;

    PosodaButtonPropertyComponent* getVesselPicker (int which) const noexcept
    {
        return which == 1 ? sourcePicker : targetPicker;
    }
    VolumeSliderPropertyComponent* getQuantitySlider() const noexcept { return quantitySlider; }
    VolumeSliderPropertyComponent* getLossSlider() const noexcept { return lossSlider; }

private:
    /** Sets the quantity's range by min(source stock - loss, target free
        space) when both vessels are chosen; returns whether they are. */
    bool limitQuantity();

    PosodaButtonPropertyComponent* sourcePicker = nullptr;
    PosodaButtonPropertyComponent* targetPicker = nullptr;
    VolumeSliderPropertyComponent* quantitySlider = nullptr;
    VolumeSliderPropertyComponent* lossSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pretok)
};
