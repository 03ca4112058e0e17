#pragma once

#include "PosodaListener.h"

#include "partners/SortaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class KvalitetaChoicePropertyComponent;
class ParcelaButtonPropertyComponent;
class SortaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    The form that enters a new wine into one vessel: variety, vintage, plot and
    quantity, and optionally a typing of the whole vessel. OK posts the entry
    (see VnosZalogPosting); a refused or failed entry keeps the window open
    with its reason. The opener hands the vessel in slot 1 through
    setPosodaIDN; after a save the slot holds it with the increased stock.

    Owned by its window's button bar; message thread only.
*/
class VnosZalog : public juce::Component,
                  public MostrelWindowAction,
                  public juce::Value::Listener,
                  public PosodaListener,
                  public SortaListener
{
public:
    VnosZalog();
    ~VnosZalog() override;

    /** Stores the vessel and shows it: label, state, free space as the range
        of the quantity, its typing (the typing section open for a typed vessel
        that holds wine). */
    void setPosodaIDN (posoda vessel, int which) override;

    /** The vintage row: an invalid year is replaced by the last valid one. */
    void valueChanged (juce::Value& value) override;

    /** save: true closes the window and tells the opener. */
    bool okAction() override;

    /** Closes and tells the opener; nothing is written. */
    bool cancelAction() override;

    /** Checks and posts the entry; false with the error text set. */
    virtual bool save();

    void resized() override;

    /** The vintage the form holds (the last valid one typed). */
    int getLetnik() const noexcept { return vintage; }

    MostrelPropertyPanel& getPanel() noexcept { return *panel; }
    ParcelaButtonPropertyComponent* getParcelaPicker() const noexcept { return parcelaPicker; }
    SortaButtonPropertyComponent* getSortaPicker (int slot) const noexcept;

    juce::Value oznaka, stanje, letnik, kolicina, tipLetnik, kvaliteta, opomba;

private:
    std::unique_ptr<MostrelPropertyPanel> panel;
    VolumeSliderPropertyComponent* stanjeSlider = nullptr;
    VolumeSliderPropertyComponent* kolicinaSlider = nullptr;
    SortaButtonPropertyComponent* sortaPicker = nullptr;
    SortaButtonPropertyComponent* tipSortaPicker = nullptr;
    KvalitetaChoicePropertyComponent* kvalitetaChoice = nullptr;
    ParcelaButtonPropertyComponent* parcelaPicker = nullptr;
    int vintage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VnosZalog)
};
