#pragma once

#include "Hramba.h"

#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

class ManagerTabbedComponent;
class PregledBaze;

/**
    Everything known about one stored lot, in tabs: the article's active lots
    in every warehouse, the article row, the lot's bill of materials, the
    composition of the batch for bottled wine, and the issued document lines
    that carry the article. Insert on the bill-of-materials tab adds a
    component to a kit; Print prints the table of the current tab. The lot is
    the copy given at construction (slot 1). Owned by its window's button bar;
    message thread only.
*/
class ArtikelManager : public juce::Component,
                       public MostrelWindowAction,
                       public Hramba::Listener,
                       public MostrelWindowSetup
{
public:
    explicit ArtikelManager (const Hramba& lot);
    ~ArtikelManager() override;

    /** Closes the windows of the tabs first, then the manager. */
    bool cancelAction() override;
    /** On the bill-of-materials tab of a kit not yet on a document line, opens
        the add-component form as a child of the manager; elsewhere a box says
        why nothing happens. Always true. */
    bool insertAction() override;
    /** Opens the print dialog for the current tab's table (one at a time). */
    bool printAction() override;
    /** Prints the current tab's table with the dialog's settings. */
    bool printAction (MostrelPrintSettings& settings) override;
    /** The print dialog closed: the current tab reloads. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

    ManagerTabbedComponent* getTabs() const noexcept { return tabs.get(); }
    /** The current tab's browser, or null. */
    PregledBaze* getCurrentBrowser() const;

private:
    std::unique_ptr<ManagerTabbedComponent> tabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtikelManager)
};
