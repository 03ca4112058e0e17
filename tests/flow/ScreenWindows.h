/*
 * Gives window tests a running main window on a test database: SetUp launches it and closes the
 * intro screen, the helpers open screens and wait for them, and TearDown closes the child windows
 * before the base fixture cleans up.
 */
#pragma once

#include "tests/flow/ScreenWalk.h"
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
        /* main is still null when SetUp ended before the window was launched. */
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
        /* The wait accepts null, so a screen that did not open comes back as null for the test to
           assert on. */
        standStill (window);
        return window;
    }

    static void standStill (juce::Component* window) { ScreenWalk::standStill (window); }

    /** The main window's settings page, shown with every section open. */
    PropertiesMostrel* showSettings() { return ScreenWalk::showSettings (*main); }

    juce::Component::SafePointer<MostrelApplication::MainWindow> mainWindow;
    MainContentComponent* main = nullptr;
};
