#pragma once

#include "SerijaListener.h"
#include "SredstvoListener.h"
#include "analiza.h"

#include "cellar/Quantity.h"
#include "cellar/plan/PosodaListener.h"
#include "records/SkladisceListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class CalendarButtonPropertyComponent;
class PosodaButtonPropertyComponent;
class SerijaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    The bottling screen: fills wine of one vessel into the bottles of a batch
    and books the bottles into a warehouse as the batch's product article.

    The form takes the vessel, the batch, the wine volume or the number of
    bottles (each follows from the other by the litres of one bottle), the loss
    left behind, the warehouse, the product's price and VAT rate, a date, a
    note and an analysis. OK posts the bottling (saveSteklenice): one journal
    row of operation 11, the outflow of every wine of the vessel in proportion
    to its share, the loss, the batch's composition and count, the bottles in
    the warehouse, the bottling row and the analysis, all in one locked
    section that stores nothing when any step fails.

    The main window opens it with "Cancel" (0) and "OK" (1). Message thread
    only; the window's button bar owns the screen.
*/
class Steklenice : public juce::Component,
                   public juce::Value::Listener,
                   public MostrelWindowAction,
                   public PosodaListener,
                   public SerijaListener,
                   public SkladisceListener,
                   public SredstvoListener
{
public:
    Steklenice();
    ~Steklenice() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** Recomputes the form after one of its values changed. */
    void valueChanged (juce::Value& value) override;

    /** Runs the bottling; closes the window and tells the opener when it was stored. */
    bool okAction() override;
    bool cancelAction() override;

    /** Remembers price, VAT rate and the analysis units for the next bottling. */
    void prepareToClose() override;

    void setPosodaIDN (posoda vessel, int which) override;
    void setSerijaIDN (const serija& batch, int which) override;
    void setSkladisceIDN (const skladisce& record, int which) override;

    /** Posts the bottling; a failure, with the text the user is shown, when it
        was refused or could not be stored, and then nothing of it is stored. */
    juce::Result saveSteklenice();

    /** The litres in one bottle of the picked batch; 0 without a batch or
        when its model has no unit. */
    double getLitresPerBottle() const;

    //==============================================================================
    // The form's values and rows, for the window framework's tests and helpers.
    juce::Value& getWineVolumeValue() noexcept { return wineVolume; }
    juce::Value& getBottleCountValue() noexcept { return bottleCount; }
    juce::Value& getLossValue() noexcept { return loss; }
    juce::Value& getPriceValue() noexcept { return price; }
    juce::Value& getVatValue() noexcept { return vat; }
    juce::Value& getNotesValue() noexcept { return notes; }
    juce::Value& getVesselTextValue() noexcept { return vesselText; }
    analiza::Values& getAnalysisValues() noexcept { return analysis; }

    VolumeSliderPropertyComponent* getWineVolumeRow() const noexcept { return wineVolumeRow; }
    VolumeSliderPropertyComponent* getBottleCountRow() const noexcept { return bottleCountRow; }
    VolumeSliderPropertyComponent* getLossRow() const noexcept { return lossRow; }
    SerijaButtonPropertyComponent* getSerijaRow() const noexcept { return serijaRow; }
    juce::PropertyComponent* getSkladisceRow() const noexcept { return skladisceRow; }
    CalendarButtonPropertyComponent* getDateRow() const noexcept { return dateRow; }

    const posoda& getVessel() const noexcept { return vessel; }
    const serija& getBatch() const noexcept { return batch; }
    const skladisce& getWarehouse() const noexcept { return warehouse; }

private:
    void lossChanged (double newLoss);
    void wineVolumeChanged (double newVolume);
    void bottleCountChanged (int newCount);
    void presetFromArticle (int batchId);
    void setBottleMaximumAndCount();

    /** The bottles' part of saveSteklenice, inside the locked section. */
    juce::Result postBottling (SQLtoXml& data, int count, Quantity volume, Quantity lossVolume,
                               const juce::String& name);

    MostrelPropertyPanel panel;

    VolumeSliderPropertyComponent* wineVolumeRow = nullptr;
    VolumeSliderPropertyComponent* bottleCountRow = nullptr;
    VolumeSliderPropertyComponent* lossRow = nullptr;
    PosodaButtonPropertyComponent* posodaRow = nullptr;
    SerijaButtonPropertyComponent* serijaRow = nullptr;
    juce::PropertyComponent* skladisceRow = nullptr;
    CalendarButtonPropertyComponent* dateRow = nullptr;

    juce::Value vesselText, wineVolume, bottleCount, loss;
    double lastWineVolume = 0.0;
    int lastBottleCount = 0;
    double lastLoss = 0.0;
    juce::Value notes;
    juce::String notesText;
    int vesselLetnik = 0;

    posoda vessel;
    serija batch;
    skladisce warehouse;

    juce::Value price, vat, batchId;
    bool saving = false;
    analiza::Values analysis;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Steklenice)
};
