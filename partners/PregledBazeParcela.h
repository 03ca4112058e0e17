#pragma once

#include "CodeListBrowser.h"

/**
    The browser of the active vineyard plots with their growers and countries,
    sorted by name; its rows are changed in ParcelaEditor. Besides the rules of
    every code list: Delete without a selection reports "Parcela ni izbrana";
    after a form saved, the browser reloads with the saved plot selected and
    reports Select (7) to its own opener, so a picker that opened it takes that
    plot. Deleted plots stay in the database, so wines keep their plot.
    Message thread only; the window's button bar owns the browser.
*/
class PregledBazeParcela : public CodeListBrowser
{
public:
    /** editing: edit, insert and delete through the form; otherwise choosing.
        Loads the rows at once. */
    explicit PregledBazeParcela (bool editing);
    ~PregledBazeParcela() override;

    /** The plot query: one row per active plot, with the grower's name and
        settlement and the country's name, code, EU flag and id. */
    static const juce::String& getQuery();

    /** The column layout: header keys "parcela_" + column. */
    static const ColumnSpec& getLayout();

    /** Asks, then deactivates the selected plots and reloads. False with
        "Parcela ni izbrana" without a selection, or with the server's error. */
    bool deleteAction() override;

    /** The form reports: after a Save the saved plot is selected and chosen. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    std::unique_ptr<MostrelWindowAction> createEditor (const juce::XmlElement* row, bool isNew) override;
    juce::String getEditorTitle (bool isNew) const override;
};
