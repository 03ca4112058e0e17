#pragma once

#include "PosodaRecord.h"

#include "partners/SortaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class ParcelaButtonPropertyComponent;
class SortaButtonPropertyComponent;
class VolumeSliderPropertyComponent;

/**
    The wine data of the stock form without a vessel: variety, vintage,
    quantity and plot. It writes nothing to the database; OK (or Edit) fills a
    result row ("ITEM") with the wine's attributes, which the opener reads
    after the window closed. The opener may give a vessel to limit the
    quantity to its free space.

    Owned by its window's button bar; message thread only.
*/
class VnosZalogXml : public juce::Component,
                     public MostrelWindowAction,
                     public juce::Value::Listener,
                     public SortaListener
{
public:
    /** With a row the form starts from its "sortaid", "sorta", "letnik",
        "volumen" and plot attributes and writes its result into it (the row
        stays the caller's); without one it makes its own row at the first OK. */
    explicit VnosZalogXml (juce::XmlElement* row = nullptr);
    ~VnosZalogXml() override;

    /** Limits the quantity to the vessel's free space. */
    virtual void setPosodaIDN (posoda vessel);

    /** The vintage row: an invalid year is replaced by the last valid one. */
    void valueChanged (juce::Value& value) override;

    /** Fills the result row; false with the error text set. */
    virtual bool prepareXml();

    bool okAction() override;
    bool editAction() override;
    bool cancelAction() override;

    void resized() override;

    /** The result row: the caller's, the form's own after the first OK, or null. */
    juce::XmlElement* getRow() const noexcept { return row; }

    int getLetnik() const noexcept { return vintage; }
    ParcelaButtonPropertyComponent* getParcelaPicker() const noexcept { return parcelaPicker; }
    SortaButtonPropertyComponent* getSortaPicker() const noexcept { return sortaPicker; }

    juce::Value letnik, kolicina;

private:
    bool closeAfter (bool ok);

    std::unique_ptr<MostrelPropertyPanel> panel;
    SortaButtonPropertyComponent* sortaPicker = nullptr;
    VolumeSliderPropertyComponent* kolicinaSlider = nullptr;
    ParcelaButtonPropertyComponent* parcelaPicker = nullptr;
    juce::XmlElement* row = nullptr;
    std::unique_ptr<juce::XmlElement> ownRow;
    int vintage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VnosZalogXml)
};
