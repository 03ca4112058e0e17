#pragma once

#include "KletnaOperacija.h"

class ParcelaButtonPropertyComponent;
class PosodaButtonPropertyComponent;
class SortaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    The harvest intake: grapes of one variety from one vineyard plot and
    vintage, and the juice of them put into one vessel. OK posts a journal row
    of operation 1, the wine of that plot, variety and vintage (made when it is
    new), the juice's movement into the vessel, the vessel's typing, price and
    VAT, the `trgatev` row, the treatments and the analysis, whole or not at
    all.

    Slots: vessel 1 the receiving vessel; variety 1 the harvested variety,
    2 the typing variety; nine agents. Owned by its window; message thread only.
*/
class Trgatev : public KletnaOperacija
{
public:
    Trgatev();
    ~Trgatev() override;

    /** The editor for the main window. */
    static std::unique_ptr<MostrelWindowAction> launch();

    /** Takes the receiving vessel: the juice's range follows its free space,
        and the typing rows, VAT, price and state text are filled from it. */
    void setPosodaIDN (posoda vessel, int which) override;

    /** "Letnik" takes a vintage from 1 to 2499 (its row refuses any other
        typed text; a value set otherwise warns and puts the last one back);
        "Opombe" becomes the note. */
    void valueChanged (juce::Value& value) override;

    juce::Result post() override { return saveTrgatev(); }

    /** The posting; false with the reason as the error text. */
    juce::Result saveTrgatev();

    /** The last vintage accepted in "Letnik". */
    int getLetnik() const noexcept { return letnik; }

    juce::Value grozdje, letnikValue, stanje, most;

    ParcelaButtonPropertyComponent* getPlotPicker() const noexcept { return plotPicker; }
    SortaButtonPropertyComponent* getVarietyPicker() const noexcept { return varietyPicker; }
    PosodaButtonPropertyComponent* getVesselPicker() const noexcept { return vesselPicker; }
    VolumeSliderPropertyComponent* getJuiceSlider() const noexcept { return juiceSlider; }

private:
    int letnik;
    juce::String note;
    ParcelaButtonPropertyComponent* plotPicker = nullptr;
    SortaButtonPropertyComponent* varietyPicker = nullptr;
    PosodaButtonPropertyComponent* vesselPicker = nullptr;
    VolumeSliderPropertyComponent* juiceSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Trgatev)
};
