#pragma once

#include "StrankaListener.h"

#include "records/parcela.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class DrzavaTableButtonPropertyComponent;
class StrankaValButton;

/**
    The form of one vineyard plot: name, grower (a partner of kind grower),
    GERK id and country. Save (okAction) checks them and inserts a new plot or
    updates the edited one (which also makes a deleted plot active again); the
    window then closes with exit value 1. A refused form stays open with the
    reason as its error text. The name takes at most the 35 characters the
    table holds. Message thread only; the window's button bar owns the form.
*/
class ParcelaEditor : public juce::Component, public MostrelWindowAction, public StrankaListener
{
public:
    /** The form preset from the plot; isNew: Save inserts a new plot. */
    ParcelaEditor (const parcela& record, bool isNew);
    ~ParcelaEditor() override;

    void resized() override;

    /** Checks and writes the plot; false with the error text set. On an
        insert the record gets the new id. */
    virtual bool save();

    /** save, then closes the window (exit value 1) when it succeeded. */
    bool okAction() override;

    /** The grower picker's choice becomes the plot's grower. */
    void setStrankaIDN (const stranka& record, int which) override;

    /** A copy of the form's plot (with its new id after a new plot was saved). */
    parcela getParcela() const { return record; }

private:
    parcela record;
    juce::Value ime, vinogradnikIme, gerkpid;
    MostrelPropertyPanel panel;
    StrankaValButton* growerRow = nullptr;                    ///< owned by the panel
    DrzavaTableButtonPropertyComponent* countryRow = nullptr; ///< owned by the panel
    bool isNew;
};
