#pragma once

#include "records/drzava.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

/**
    The form of one country: name, short code and EU membership. Save
    (okAction) checks them and inserts a new country or updates the edited one
    (which also makes a deleted country active again); the window then closes
    with exit value 1. A refused form stays open with the reason as its error
    text. Message thread only; the window's button bar owns the form.
*/
class DrzavaEditor : public juce::Component, public MostrelWindowAction
{
public:
    /** The form preset from the record; isNew: Save inserts a new country. */
    DrzavaEditor (const drzava& record, bool isNew);
    ~DrzavaEditor() override;

    void resized() override;

    /** Checks and writes the country; false with the error text set. On an
        insert the record gets the new id. */
    virtual bool save();

    /** save, then closes the window (exit value 1) when it succeeded. */
    bool okAction() override;

    /** The record as last saved (or as given). */
    const drzava& getRecord() const noexcept { return record; }

private:
    drzava record;
    juce::Value ime, kratica, eu;
    MostrelPropertyPanel panel;
    bool isNew;
};
