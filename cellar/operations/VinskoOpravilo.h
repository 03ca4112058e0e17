#pragma once

#include "KletnaOperacija.h"

class PosodaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    Cellar work on one vessel: a loss taken out of it, shared among its wines
    by their volumes (Razdelitev), a `vinopravilo` row for each wine present,
    the vessel's typing, price and VAT, the treatments and the analysis, all
    under one journal row of operation 30, whole or not at all.

    Slots: vessel 1 the vessel worked on; variety 1 the typing variety; nine
    agents. Owned by its window; message thread only.
*/
class VinskoOpravilo : public KletnaOperacija
{
public:
    VinskoOpravilo();
    ~VinskoOpravilo() override;

    /** The editor for the main window. */
    static std::unique_ptr<MostrelWindowAction> launch();

    /** Takes the vessel: its state text, the loss's range by its stock (the
        row disabled without a vessel), and the typing rows, VAT and price. */
    void setPosodaIDN (posoda vessel, int which) override;

    void valueChanged (juce::Value&) override {}

    juce::Result post() override { return saveVinskoOpravilo(); }

    /** The posting; false with the reason as the error text. */
    juce::Result saveVinskoOpravilo();

    juce::Value stanje, kalo;

    PosodaButtonPropertyComponent* getVesselPicker() const noexcept { return vesselPicker; }
    VolumeSliderPropertyComponent* getLossSlider() const noexcept { return lossSlider; }

private:
    PosodaButtonPropertyComponent* vesselPicker = nullptr;
    VolumeSliderPropertyComponent* lossSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinskoOpravilo)
};
