#pragma once

#include "DDVRecord.h"

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

/**
    The form of one VAT rate: description, rate and kind. Save (okAction)
    checks them and inserts a new rate or updates the edited one (which also
    makes a deleted rate active again); the window then closes with exit value
    1. A refused form stays open with the reason as its error text. The rate is
    typed with the translated decimal separator. Message thread only; the
    window's button bar owns the form.
*/
class DDVEditor : public juce::Component, public MostrelWindowAction
{
public:
    /** The form preset from the record; isNew: Save inserts a new rate. */
    DDVEditor (const ddv& record, bool isNew);
    ~DDVEditor() override;

    void resized() override;

    /** Checks and writes the rate; false with the error text set. On an
        insert the record gets the new id. */
    virtual bool save();

    /** save, then closes the window (exit value 1) when it succeeded. */
    bool okAction() override;

    /** The record as last saved (or as given). */
    const ddv& getRecord() const noexcept { return record; }

private:
    ddv record;
    juce::Value opis, stopnja, tip;
    MostrelPropertyPanel panel;
    bool isNew;
};
