#pragma once

#include "Hramba.h"

#include "cellar/plan/PosodaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

class VolumeSliderPropertyComponent;
class SQLtoXml;

/**
    The form through which a document line takes bulk wine out of a vessel, or
    in add-new-wine mode brings wine into it. The user picks the vessel, the
    quantity in litres, the line's name, its price and VAT rate. OK stores the
    vessel's article of type 4 (the current one when the name is unchanged, a
    new row otherwise), writes the price and VAT rate into the vessel and, in
    add-new-wine mode, one child article per wine of the line, all in one
    locked section that a refused step gives up whole. It posts no stock.
    The opener declares the buttons (1 OK, 2 Close; 3, 5 and 6 edit, delete and
    add a wine of the line) and after exit value 1 reads getPosoda, getHramba
    and getKolicina. Owned by its window's button bar; message thread only.
*/
class OdprtoEditArtikel : public juce::Component,
                          public MostrelWindowAction,
                          public MostrelWindowSetup,
                          public juce::Value::Listener,
                          public PosodaListener
{
public:
    class PregledBazeOEA;
    class OdprtoNamePropertyComponent;

    /** dodajVinoNovo: wine comes into the vessel (the slider reaches its free
        space and the share grid shows); textKolicina: the quantity is a text
        row without an upper bound. */
    OdprtoEditArtikel (bool dodajVinoNovo, bool textKolicina);
    ~OdprtoEditArtikel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** 0 and 2 cancel; any other command is refused with "Posoda ni izbrana"
        until a vessel is chosen; 1 OK, 3/5/6 edit, delete and add a wine of the
        line, 8 print, 10 search. */
    bool buttonAction (int command) override;
    bool okAction() override;
    bool editAction() override;
    bool insertAction() override;

    /** The grid's wine-entry window closed (the grid forwards it). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueChanged (juce::Value& value) override;

    /** The vessel row's pick: reads the vessel's price, VAT rate and current
        article, and in add-new-wine mode its wines into the grid. */
    void setPosodaIDN (posoda vessel, int which) override;

    /** Stores the line's article; a failure carries the translated reason,
        and then nothing of the attempt is stored. */
    virtual juce::Result save();

    /** Deletes the selected added wine of the grid and takes the quantity from
        the grid's total; always true. */
    virtual bool deleteVino();

    using PosodaListener::getPosoda;
    posoda getPosoda() const { return vessel; }
    /** The saved article with the whole litres as count, for the opener. */
    Hramba getHramba() const { return hramba; }
    double getKolicina() const;

    /** The share grid (add-new-wine mode only), owned by the form. */
    PregledBazeOEA* getGrid() const noexcept { return grid.get(); }
    VolumeSliderPropertyComponent* getKolicinaSlider() const noexcept { return kolicinaSlider; }
    OdprtoNamePropertyComponent* getImeRow() const noexcept { return imeRow; }
    const ::artikel& getNewArtikel() const noexcept { return newArtikel; }

    juce::Value stanjeValue, kolicinaValue, imeValue, cenaValue, ddvValue;

private:
    juce::Result writeArticle (SQLtoXml& data, const juce::String& price);

    MostrelPropertyPanel panel;
    ::artikel oldArtikel, newArtikel;
    posoda vessel;
    Hramba hramba;
    juce::PropertyComponent* posodaRow = nullptr;
    VolumeSliderPropertyComponent* kolicinaSlider = nullptr;
    OdprtoNamePropertyComponent* imeRow = nullptr;
    std::unique_ptr<PregledBazeOEA> grid;
    bool dodajVinoNovo;
    juce::Rectangle<int> opisArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OdprtoEditArtikel)
};
