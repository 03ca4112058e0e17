#pragma once

#include "PosodaListener.h"

#include "partners/SortaListener.h"
#include "records/VinoListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class KvalitetaChoicePropertyComponent;
class ParcelaButtonPropertyComponent;
class PosodaButtonPropertyComponent;
class SortaButtonPropertyComponent;

/**
    The form that corrects one wine of the wine browser: its variety, vintage
    and plot, its quantity in the vessel, the vessel it lies in and that
    vessel's typing. OK posts the correction (see UrediZalogPosting); a refused
    or failed one keeps the window open with its reason. After a save vessel
    slot 1 holds the vessel the form was opened with, so the opener stays on
    it.

    The quantity row is a text with two decimals and the translated decimal
    separator, so a fractional volume reads back as it was shown.

    Owned by its window's button bar; message thread only.
*/
class UrediZalog : public juce::Component,
                   public MostrelWindowAction,
                   public juce::Value::Listener,
                   public PosodaListener,
                   public SortaListener,
                   public VinoListener
{
public:
    /** The form for the browser row of a wine (copied) in the vessel. */
    UrediZalog (const juce::XmlElement* row, const posoda& vessel);
    ~UrediZalog() override;

    /** Stores the vessel and shows it: its content text, its typing (the
        section open for a typed vessel that holds wine). It becomes the vessel
        as chosen. */
    void setPosodaIDN (posoda vessel, int which) override;

    /** Stores the wine; for slot 1 its vintage and quantity fill the rows. */
    void setIDN (const vino& wine, int which) override;

    /** The vintage row: a valid year becomes the wine's vintage. */
    void valueChanged (juce::Value& value) override;

    bool okAction() override;
    bool cancelAction() override;

    /** Checks and posts the correction; false with the error text set. */
    virtual bool save();

    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return *panel; }
    PosodaButtonPropertyComponent* getPosodaPicker() const noexcept { return posodaPicker; }
    SortaButtonPropertyComponent* getSortaPicker (int slot) const noexcept;
    ParcelaButtonPropertyComponent* getParcelaPicker() const noexcept { return parcelaPicker; }

    /** The vessel the form was opened with. */
    const posoda& getPosodaOdprta() const noexcept { return odprta; }

    juce::Value stanje, letnik, kolicina, tipLetnik, kvaliteta, opomba;

private:
    std::unique_ptr<MostrelPropertyPanel> panel;
    PosodaButtonPropertyComponent* posodaPicker = nullptr;
    SortaButtonPropertyComponent* sortaPicker = nullptr;
    SortaButtonPropertyComponent* tipSortaPicker = nullptr;
    KvalitetaChoicePropertyComponent* kvalitetaChoice = nullptr;
    ParcelaButtonPropertyComponent* parcelaPicker = nullptr;
    posoda odprta, izbrana;
    std::unique_ptr<juce::XmlElement> row;
    vino vinoOdprto;
    int vintage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UrediZalog)
};
