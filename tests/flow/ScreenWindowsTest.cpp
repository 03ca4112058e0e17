#include "tests/flow/WineryYear.h"

#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "cellar/operations/Trgatev.h"
#include "data/SettingsStore.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/ui/WindowStack.h"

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
        // The window manager frames and places a new window a while after it
        // maps; it is read, and closed, once it stands still, as a user sees it.
        for (int still = 0, turns = 0; window != nullptr && still < 3 && turns < 50; ++turns)
        {
            const auto before = window->getBounds();
            pump (60);
            still = window->getBounds() == before ? still + 1 : 0;
        }
        return window;
    }

    juce::Component::SafePointer<MostrelApplication::MainWindow> mainWindow;
    MainContentComponent* main = nullptr;
};

// Every screen of the main window, with no position stored and then
// reopened at the one it stored: whole on the display, its captions whole,
// at the same place and size each time, in front of the main window.
TEST_F (ScreenWindows, everyScreenOpensWholeInFrontOfTheMainWindowFirstAndAgain)
{
    for (int i = 0; i < main->getNumButtons(); ++i)
    {
        const auto caption = main->getButton (i)->getButtonText();
        SCOPED_TRACE (caption);
        juce::Rectangle<int> first;
        for (int pass = 0; pass < 2; ++pass)
        {
            auto* window = openScreen (i);
            ASSERT_NE (window, nullptr);
            const auto bounds = window->getBounds();
            EXPECT_TRUE (year::displayArea().contains (bounds)) << bounds.toString() << (pass == 0 ? "" : ", reopened");
            EXPECT_EQ (year::cutCaptions (*window).joinIntoString (", "), "") << (pass == 0 ? "" : "reopened");
            EXPECT_EQ (windowsFrontFirst().front(), window);
            if (pass == 0)
                first = bounds;
            else
                EXPECT_EQ (bounds, first) << "reopened where and as large as it closed";
            window->closeMW();
            pump (100);
        }
    }
}

// A picker opened from a screen and closed again leaves the screen in front
// of the main window, and so does a box of the screen.
TEST_F (ScreenWindows, aScreenStaysInFrontAfterItsPickerOrItsBoxCloses)
{
    auto* window = openScreen (0);
    ASSERT_NE (window, nullptr);
    auto* harvest = dynamic_cast<Trgatev*> (window->getWindowAction());
    ASSERT_NE (harvest, nullptr);
    auto* picker = harvest->getVarietyPicker();
    picker->buttonClicked();
    pump (100);
    ASSERT_NE (picker->childWindow.get(), nullptr);
    EXPECT_EQ (windowsFrontFirst().front(), dynamic_cast<juce::Component*> (picker->childWindow.get()));
    picker->childWindow->closeMW();
    // The order of the screen and the main window; print dialogs that
    // earlier tests left may stand between them.
    const auto screenAndMain = [this, window]
    {
        auto all = windowsFrontFirst();
        std::vector<juce::Component*> two;
        for (auto* c : all)
            if (c == window || c == mainWindow.getComponent())
                two.push_back (c);
        return two;
    };
    // A window manager restacks on its own time.
    const auto settleStack = [this, window, &screenAndMain]
    {
        for (int i = 0; i < 100; ++i)
        {
            const auto now = screenAndMain();
            if (now.size() >= 2 && now[0] == window && now[1] == mainWindow.getComponent())
                return;
            pump (20);
        }
    };
    settleStack();
    auto stack = screenAndMain();
    ASSERT_GE (stack.size(), 2u);
    EXPECT_EQ (stack[0], window);
    EXPECT_EQ (stack[1], mainWindow.getComponent());

    // The box's closing hands the front to the main window, as the system may.
    mainWindow->getPeer()->toBehind (window->getPeer());
    showMessage (3, "Trgatev", "text", harvest);
    settleStack();
    stack = screenAndMain();
    ASSERT_GE (stack.size(), 2u);
    EXPECT_EQ (stack[0], window);
    EXPECT_EQ (stack[1], mainWindow.getComponent());
}
