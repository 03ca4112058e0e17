#pragma once

#include "sredstvo.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    The list of the active treatment agents that have one type bit, sorted by
    label. With editing on, Insert opens the new-agent form (started from the
    selected row and the list's bit) and Edit the form of the selected agent;
    Delete, after asking, takes the selected agents out of use at once (their
    rows stay with `active` 0, so the treatments that name them keep their
    reference). An agent added through Insert is selected and chosen for the
    list's opener at once. One form at a time. Message thread only; the
    window's button bar owns the list.
*/
class PregledBazeSredstvo : public PregledBaze, public MostrelWindowSetup
{
public:
    /** typeBit: the kind's bit the list filters on; editFlags 1 for the
        editing window, 0 for the choosing one. Loads the rows at once. */
    PregledBazeSredstvo (int typeBit, int editFlags);
    ~PregledBazeSredstvo() override;

    /** The agent of a row of the list ("id", "oznaka", "opis", "tip", "active"). */
    static sredstvo interpretXml (const juce::XmlElement* row);

    /** The column layout: header keys "sredstvo_" + column. */
    static const ColumnSpec& getLayout();

    void updateTableContent() override;

    /** Asks, then deactivates the selected agents in the database. False with
        nothing selected ("ni izbrane sredstvo") or when the answer is No. */
    bool deleteAction() override;

    bool cancelAction() override;

    /** Opens the form of the selected agent (Cancel, Save). */
    bool editAction() override;

    /** Opens the new-agent form (Cancel, Insert). */
    bool insertAction() override;

    /** A closed form: a stored new agent is selected and handed to the opener;
        a stored edit reloads the list. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int getTypeBit() const noexcept { return typeBit; }

    /** The windows of the open forms, null when none. */
    MWindow* getNewAgentWindow() const { return newWindow.get(); }
    MWindow* getEditWindow() const { return editWindow.get(); }

private:
    int typeBit;
    juce::WeakReference<MWindow> newWindow, editWindow;
};
