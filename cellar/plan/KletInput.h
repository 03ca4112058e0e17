#pragma once

#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

/**
    The base of the cellar and vessel forms: a property panel that fills the
    form, a data object of its own (its connection opens at the first query and
    closes with the form) and an OK (command 1) that runs save. Only a save
    that succeeds closes the window; a refused one keeps it open with the
    reason as the error text. Cancel stores nothing.

    Owned by its window's button bar; message thread only.
*/
class KletInput : public juce::Component, public SQLtoXml, public MostrelWindowAction, public MostrelWindowSetup
{
public:
    KletInput();

    /** Deletes the panel first, then the window parts and the data object. */
    ~KletInput() override;

    /** Checks and stores the form; a failure carries the text the user is shown. */
    virtual juce::Result save() = 0;

    /** save: true closes the window and tells the opener; false keeps it open. */
    bool okAction() override;

    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return *panel; }

protected:
    std::unique_ptr<MostrelPropertyPanel> panel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletInput)
};
