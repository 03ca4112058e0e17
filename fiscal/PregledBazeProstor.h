#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/FormEditedBrowser.h"

/**
    The list of the current version of every present business premises (for
    each label its row with the highest id, when that row is active), sorted by
    label, with type-ahead on the label.

    Opened for editing, it adds a premises (optionally copying the selected
    one), edits an unregistered one in the premises form (AddProstor), deletes
    an unregistered one (its row gets `active` 0) and deregisters a registered
    one at the tax administration instead of deleting it. Opened for choosing,
    it behaves as every browser does (a click or Return takes a row). After a
    form window reports back, and after a deregistration, the list loads again.

    At most one form window at a time. Message thread only; the window's button
    bar owns the list.
*/
class PregledBazeProstor : public FormEditedBrowser
{
public:
    /** editFlags: 1 editing, 0 choosing. Loads the rows at once. */
    explicit PregledBazeProstor (int editFlags);
    ~PregledBazeProstor() override;

    /** The list's query: the current versions that are not deleted. */
    static const juce::String& listQuery();

    /** The column layout: header keys "prostor_" + column. */
    static const ColumnSpec& getListLayout();

    //==============================================================================
    /** Refreshes the rows shown and repaints; the query does not run again. */
    void updateTableContent() override;

    /** Opens the form of a new premises; with a row selected the user chooses
        whether it starts from that row's facts (Cancel opens nothing). */
    bool insertAction() override;

    /** Opens the form of the selected premises; refused (in a box) without a
        selection and for a premises still registered. */
    bool editAction() override;

    /** Deregisters a registered premises after asking; deletes an unregistered
        one after asking. False with the error text when that failed. */
    bool deleteAction() override;

    /** Reports the selected premises closed to the tax administration and
        stores it as deregistered (status 0, prijava 0, mesid the message's
        key). 0 done; -1 failed, with the error text set; -2 nothing to
        deregister (no row, or the database says it is not registered). */
    int odjaviProstor();

    /** The form window reports: the list forgets it and loads again. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openForm (const juce::XmlElement* row, bool asNew, const juce::String& title);
};
