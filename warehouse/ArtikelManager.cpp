/*
 * Shows one stored lot in tabs and routes the window's Insert and Print to the tab in front. Each
 * action looks up the current tab's content anew and casts it to the browser type it needs, so a
 * tab with other content gets a message or no action. Printing takes two steps: one printAction
 * opens the dialog and fills its settings, the other prints with the settings handed to it.
 */
#include "ArtikelManager.h"
#include "ArticleType.h"
#include "ManagerTabbedComponent.h"
#include "PregledBazeKosovnica.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/printdialog/MostrelPrintSettings.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    constexpr int printFlags = 15;
}

ArtikelManager::ArtikelManager (const Hramba& lot)
{
    setName (TRANS ("ArtikelManager"));
    // Stored before the tabs are made, so getHramba() already gives this lot while the tab
    // component is being built with a pointer to the manager.
    Hramba::Listener::setIDN (lot, 1);
    tabs = std::make_unique<ManagerTabbedComponent> (this);
    addAndMakeVisible (*tabs);
    // Has to follow the creation of tabs: setSize() calls resized(), which uses tabs without a
    // null check.
    setSize (800, 600);
    MostrelLog::write ("ArtikelManager::ArtikelManager", "exiting");
}

ArtikelManager::~ArtikelManager() = default;

void ArtikelManager::resized()
{
    tabs->setBounds (getLocalBounds());
}

PregledBaze* ArtikelManager::getCurrentBrowser() const
{
    return tabs != nullptr ? dynamic_cast<PregledBaze*> (tabs->getCurrentContentComponent()) : nullptr;
}

bool ArtikelManager::cancelAction()
{
    tabs->closeChildWindows();
    return MostrelWindowAction::cancelAction();
}

bool ArtikelManager::insertAction()
{
    setCloseWindow (false);
    if (tabs == nullptr)
        return true;
    const auto caption = tabs->getCurrentTabName();
    auto* kits = dynamic_cast<PregledBazeKosovnica*> (tabs->getCurrentContentComponent());
    if (kits == nullptr)
    {
        showMessage (3, TRANS ("Insert"), caption + " " + TRANS ("gumb nima akcije") + " " + TRANS ("Insert"), this);
        return true;
    }
    if (getHramba().artikel.tip.id != ArticleType::kit)
    {
        showMessage (3, caption, TRANS ("kosovnica_add_not_drugo"), this);
        return true;
    }
    // Asked last, so lines are counted only for a lot of the kit type; any result but 0 refuses
    // the insert.
    if (kits->countPostavke())
    {
        showMessage (3, caption, TRANS ("kosovnica_add_postavke_problem"), this);
        return true;
    }
    kits->windowParent = this;
    return kits->insertAction();
}

bool ArtikelManager::printAction()
{
    if (childWindow != nullptr)
    {
        MostrelLog::write ("ArtikelManager::printAction", "print okno je se odprto");
        return true;
    }
    auto* browser = getCurrentBrowser();
    if (browser == nullptr)
        return true;
    if (launchPrintDialog (this, printFlags, browser->printSettings.getPrefix()) == nullptr)
        return true;
    if (auto* dialog = getPrintDialog())
    {
        // Where these calls set the same value the later one wins: the report defaults, then the
        // browser's settings, then the user's.
        auto& settings = dialog->getSettings();
        settings.setOptions ({.title = "report", .printName = "report", .headerStyle = 2});
        settings.update (browser->printSettings);
        settings.loadUserSettings();
    }
    return true;
}

bool ArtikelManager::printAction (MostrelPrintSettings& settings)
{
    auto* browser = getCurrentBrowser();
    return browser != nullptr && browser->printAction (settings);
}

void ArtikelManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* browser = getCurrentBrowser())
        browser->reloadData();
    MostrelWindowSetup::changeListenerCallback (source);
    repaint();
}
