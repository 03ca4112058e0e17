#pragma once

#include "Hramba.h"

#include "cellar/treatments/SerijaListener.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

class SerijaButtonPropertyComponent;
class SkladisceChoicePropertyComponent;
class TipChoicePropertyComponent;
class ValUnitPropertyComponent;

/**
    The form that puts articles into a warehouse. A new form makes (or
    revives) an article and books its count into a warehouse as a stored
    lot; the received-goods form only makes (or revives) the article, inactive,
    for a received invoice to book; the edit form changes a stored lot: its
    article, warehouse and count. An edit that changes an article's identity
    (name, type, batch or unit) can keep the old version as an inactive copy
    and record the change as a repacking.

    A save writes on the form's own connection inside one locked section: the
    article row, the journal row and the movements are stored together or not
    at all. Before it writes it re-reads the batch and the lot and refuses when
    another workstation changed them. Slot 1 holds the lot as it was when the
    form opened (or as last re-read), and after a save the lot as saved, for
    the opener to read. Message thread only; the window's button bar owns the
    form.
*/
class SkladisceAddArtikel : public juce::Component,
                            public SQLtoXml,
                            public MostrelWindowAction,
                            public MostrelWindowSetup,
                            public juce::Value::Listener,
                            public SerijaListener,
                            public Hramba::Listener
{
public:
    SkladisceAddArtikel (bool edit, bool received);
    ~SkladisceAddArtikel() override;

    /** Validates and writes; a refusal carries the translated reason. */
    virtual juce::Result save();

    /** Presets the warehouse the form books into. */
    void setSkladisce (const skladisce& warehouse);

    bool okAction() override;

    /** Remembers the type, unit and VAT rate for the next form. */
    void prepareToClose() override;

    /** A picked batch becomes the article's link, and names an unnamed article. */
    void setSerijaIDN (const serija& batch, int which) override;

    void valueChanged (juce::Value& value) override;
    void resized() override;

    bool isEditing() const noexcept { return edit; }
    bool isReceived() const noexcept { return received; }

    juce::Value ime, tip, enota, kolicina, cena, ddv, opombe, skladisceId;

    /** The form lot: what the form builds. */
    Hramba lot;

    SerijaButtonPropertyComponent* getBatchRow() const noexcept { return batchRow; }

protected:
    MostrelPropertyPanel panel;
    SerijaButtonPropertyComponent* batchRow = nullptr;
    ValUnitPropertyComponent* countRow = nullptr;
    TipChoicePropertyComponent* typeRow = nullptr;
    SkladisceChoicePropertyComponent* warehouseRow = nullptr;
    bool edit = false;
    bool received = false;

private:
    /** What one save read, decided and wrote, handed from each of its steps to the next. */
    struct SaveSteps
    {
        juce::String name;
        int count = 0, warehouseId = 0;
        double price = 0.0;
        int found = 0; ///< the article lookup before the lock
        bool revive = false, version = false, makeNew = false;
        int newId = 0, revivedId = 0, copyId = 0;
    };

    juce::String unitLabel();

    /** The form's fields checked and put into the lot. */
    juce::Result readArticleFields (const Hramba& held, SaveSteps& steps);

    /** Whether the article is revived, versioned, made new or only updated;
        asks when a stored article with that name is inactive or an edit
        needs a new one. */
    juce::Result askHowToStore (SaveSteps& steps);

    /** Under the lock: refuses when the article, batch or lot changed since
        the form read them. */
    juce::Result checkNothingChanged (const Hramba& held, const SaveSteps& steps);

    /** The article row as askHowToStore decided. */
    juce::Result writeArticleRow (SaveSteps& steps);

    /** The journal row, the movements of the count and, for a versioned
        article, the repacking. */
    juce::Result bookCountChange (const Hramba& held, const SaveSteps& steps, const juce::String& writeFailed);

    JUCE_DECLARE_NON_COPYABLE (SkladisceAddArtikel)
};
