#pragma once

#include "ArtikelListener.h"
#include "Hramba.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

#include <memory>

/**
    The bill of materials of one kit lot: its component articles with their
    count per kit unit and price, with a total row; the tab of the article
    manager. Insert opens the form that adds a component (KosovnicaEdit); once
    it has added one, the browser follows the kit the lot has now (the first
    component makes it) and reloads. The lot is kept in slot 1. Owned by its
    tab set; message thread only.
*/
class PregledBazeKosovnica : public PregledBaze,
                             public MostrelWindowSetup,
                             public Hramba::Listener,
                             public ArtikelListener
{
public:
    explicit PregledBazeKosovnica (const juce::String& sql);

    /** The browser of the lot's bill of materials, names descending. */
    static std::unique_ptr<PregledBazeKosovnica> create (const Hramba& lot);

    static const ColumnSpec& getLayout();

    /** The browser's query for a kit id. */
    static juce::String queryFor (int kosovnica);

    /** Whether a document line carries the kit lot; false also when the count
        cannot be read. */
    bool countPostavke();

    /** Opens the add-component form under the window parent; while it is open
        nothing more. Always true. */
    bool insertAction() override;

    /** The add-component form closed: after it added a component (exit value
        6) the kit is read again and the rows reloaded; after Cancel (0) only
        the form is forgotten. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    using Hramba::Listener::getHramba;

    /** The component under which the add-component form opens (not owned). */
    juce::Component* windowParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazeKosovnica)
};
