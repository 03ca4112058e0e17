#pragma once

#include "tests/flow/WineryYear.h"

#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "app/MostrelTabbedComponent.h"
#include "app/PropertiesMostrel.h"
#include "tests/ui/WindowStack.h"
#include "ui/windows/PlaceKeeper.h"

#include <memory>

/** The program's main window with every screen registered, as a winery
    starts it. */
class ScreenWindows : public WineryYear
{
protected:
    void SetUp() override
    {
        WineryYear::SetUp();
        db = std::make_unique<TestDatabase>();
        mainWindow = MostrelApplication::MainWindowCallback::launch ("Mostrel");
        pump (100);
        main = mainWindow->getMainContent();
        main->closeIntroScreen();
    }

    void TearDown() override
    {
        if (main != nullptr)
            main->closeAllChildWindows();
        pump (100);
        WineryYear::TearDown();
    }

    MostrelWindow* openScreen (int index)
    {
        main->buttonClicked (main->getButton (index));
        pump (100);
        auto* window = dynamic_cast<MostrelWindow*> (main->getOpenWindow (index));
        standStill (window);
        return window;
    }

    /** The window manager frames and places a new window a while after it
        maps, and the window takes its own place back after that; a window is
        read, moved and closed once it is framed and stands still at its
        place, as a user sees it. On a busy machine the manager may take
        longer than a still moment to come to a window. */
    static void standStill (juce::Component* window)
    {
        if (window != nullptr)
            waitUntilShown (window);
        const auto placed = [window]
        {
            const auto* peer = window->getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
            return (bool) frame && !PlaceKeeper::heldPlaceOf (*window).has_value();
        };
        for (int still = 0, turns = 0; window != nullptr && still < 3 && turns < 80; ++turns)
        {
            const auto before = window->getBounds();
            pump (60);
            still = window->getBounds() == before && placed() ? still + 1 : 0;
        }
    }

    /** The main window's settings page, shown with every section open. */
    PropertiesMostrel* showSettings()
    {
        auto* tabs = main->getTabbedArea();
        for (int t = 0; tabs != nullptr && t < tabs->getNumTabs(); ++t)
            if (auto* page = dynamic_cast<PropertiesMostrel*> (tabs->getTabContentComponent (t)))
            {
                tabs->setCurrentTabIndex (t);
                for (int section = 0; section < PropertiesMostrel::getSectionKeys().size(); ++section)
                    page->getPanel().setSectionOpen (section, true);
                pump (50);
                return page;
            }
        return nullptr;
    }

    juce::Component::SafePointer<MostrelApplication::MainWindow> mainWindow;
    MainContentComponent* main = nullptr;
};
