/*
 * Tests the main window and its content: layout, stored size and position, opening and closing of
 * screens, the intro panel and the look. Most tests build a MainContentComponent or a whole
 * window, drive it by direct calls and read the effect from the open windows, the settings store,
 * the log and a reload counter. Fake screens are registered before the content is built. Settings
 * are shared through SettingsStore::current(), so tests that depend on a stored value set or
 * remove it first. Two plain tests at the end cover the icons and the system information without
 * the fixture.
 */
#include "AppUiFixture.h"

#include "app/AppSettingKeys.h"
#include "app/IntroScreen.h"
#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "app/MostrelApplication.h"
#include "records/CompanyRecord.h"
#include "app/MostrelTabbedComponent.h"
#include "ui/look/ProgramIcons.h"
#include "app/PropertiesMostrel.h"
#include "app/StartUp.h"
#include "app/SystemInfo.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestDatabase.h"
#include "ui/windows/Gumbi.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MWManager.h"
#include "ui/windows/MostrelWindow.h"

#include <functional>
#include "tests/ui/ManagerRequests.h"
#include "tests/ui/WindowStack.h"

namespace
{
    // Stands in for any screen behind a button; it has a size of its own because a new component
    // is empty, 0 by 0.
    class FakeScreen : public juce::Component, public MostrelWindowAction
    {
    public:
        FakeScreen() { setSize (320, 200); }
    };

    // Counts into a variable of the fixture by reference, so the count can still be read after the
    // tab is gone.
    class FakeJournal : public juce::Component, public MainScreens::Reloadable
    {
    public:
        explicit FakeJournal (int& counter) : reloads (counter) {}
        void reload() override { ++reloads; }
        int& reloads;
    };

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // A FileOutputStream on an existing file writes at its end, so a picture left from an
        // earlier run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    /** Runs the messages until the condition holds, five seconds at most: the
        manager answers a move on its own time. */
    void eventually (const std::function<bool()>& condition)
    {
        // 250 turns of 20 ms make the five seconds. Running out of time is not reported, so the
        // caller has to check the condition afterwards.
        for (int i = 0; i < 250 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** Waits, without letting the program read the manager's answers, until
        the manager has framed the window (it says so on the window), five
        seconds at most. */
    bool waitForManagersFrame (juce::Component& window)
    {
        for (int i = 0; i < 1000; ++i)
        {
            juce::Desktop::getMousePosition(); // sends what the program asked for
            if (!managerFrameOf (window).isEmpty())
                return true;
            // Sleeps instead of running the dispatch loop as eventually() does: dispatching would
            // read the manager's answers and end the very state the caller wants to act in.
            juce::Thread::sleep (5);
        }
        return false;
    }

    // Looks at every seventh pixel in both directions, so a 70 by 70 image is judged by 100
    // pixels. The result is a lower bound, enough to tell a painted window from a blank one.
    int distinctColours (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }
} // namespace

class MainWindowTest : public AppUiTest
{
protected:
    // Registers fake screens for every button and a journal tab that counts reloads.
    void registerEverything()
    {
        // The journal factory captures the fixture, so it must not be used after the test;
        // AppUiTest::TearDown clears the registry while the fixture still exists.
        for (auto& b : MainContentComponent::getScreenButtons())
            MainScreens::setScreen (b.screenId, [] { return std::make_unique<FakeScreen>(); });
        MainScreens::setTab ("Logs", [this] (juce::Component&) { return std::make_unique<FakeJournal> (reloads); });
    }

    // Presses the button by calling the handler directly, without a mouse event, and returns the
    // window then open for that button. Null means that none was opened, or one that is not a
    // MostrelWindow.
    MostrelWindow* click (MainContentComponent& content, int screenId)
    {
        content.buttonClicked (content.getButton (MainContentComponent::buttonIndexOf (screenId)));
        return dynamic_cast<MostrelWindow*> (content.getOpenWindow (MainContentComponent::buttonIndexOf (screenId)));
    }

    // Grows over a whole test, so tests with several steps compare differences.
    int reloads = 0;
};

//==============================================================================
TEST_F (MainWindowTest, aStartOnAnEmptyDatabaseEndsInTheMainWindow)
{
    TestDatabase db (TestDatabase::Contents::empty);
    // The scripted answer has to be in place before checkDatabase runs, since no user is there to
    // answer a box.
    dialogs.thenAnswer (1);
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));

    // The look has to be installed before the launch, which is expected to find it and log so;
    // TearDown releases it again.
    PropertiesMostrel::installStartLook (std::make_unique<LookAndFeel_Mostrel>());
    auto* window = MostrelApplication::MainWindowCallback::launch (StartUp::mainWindowTitle());
    ASSERT_NE (window, nullptr);
    pump (100);

    EXPECT_EQ (window->getName(), "Mostrel (neznan)");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (log.contains ("launching mainwindow. name:Mostrel (neznan)"));
    EXPECT_TRUE (log.contains ("Found LookAndFeel_Mostrel"));

    auto* content = window->getMainContent();
    ASSERT_NE (content, nullptr);
    // No screen or tab was registered in this test, so every button is disabled, and of the four
    // tabs only the settings at index 1 can be used.
    EXPECT_EQ (content->getNumButtons(), 11);
    for (int i = 0; i < content->getNumButtons(); ++i)
        EXPECT_FALSE (content->getButton (i)->isEnabled()) << i;

    auto* tabs = content->getTabbedArea();
    ASSERT_EQ (tabs->getNumTabs(), 4);
    EXPECT_EQ (tabs->getCurrentTabIndex(), 1);
    EXPECT_NE (dynamic_cast<PropertiesMostrel*> (tabs->getCurrentContentComponent()), nullptr);
    for (int i : {0, 2, 3})
        EXPECT_FALSE (tabs->getTabbedButtonBar().getTabButton (i)->isEnabled()) << i;

    // The intro panel first, then the main window itself after a click on the logo.
    ASSERT_NE (content->getIntroScreen(), nullptr);
    // Taken before the click, because the click removes the intro panel from the content.
    const auto intro = content->createComponentSnapshot (content->getLocalBounds());
    auto& logo = content->getIntroScreen()->getLogo();
    const auto now = juce::Time::getCurrentTime();
    logo.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                    0.0f, &logo, &logo, now, {}, now, 1, false));
    EXPECT_EQ (content->getIntroScreen(), nullptr);
    // Closing the intro selects tab 0, which has nothing registered here; the picture is to show
    // the settings.
    tabs->setCurrentTabIndex (1);
    pump (100);

    const auto shot = content->createComponentSnapshot (content->getLocalBounds());
    const auto folder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (writePng (intro, folder.getChildFile ("main-window-intro.png")));
    ASSERT_TRUE (writePng (shot, folder.getChildFile ("main-window.png")));
    EXPECT_GT (distinctColours (shot), 5);

    // Hiding the window finishes it with the window manager.
    window->setVisible (false);
    pump (100);
    EXPECT_TRUE (log.contains ("finishing with mainwindow. Return code:"));
}

TEST_F (MainWindowTest, theButtonsFillTwoColumnsUnderTheTabs)
{
    MainContentComponent content;
    content.setSize (800, 600);

    // Eleven buttons in two columns need six rows, six on the left and five on the right, with r +
    // 2 from row to row. With r = 24 the strip is 156 high: the tabs get 600 - 156 - 4 = 440,
    // button 0 starts at 446, button 5 at 576 and button 10 at 550. Each column is 400 wide with
    // 16 free on both sides, which leaves 368 and puts the second column at 416.
    const int r = getLabelRowHeight();
    const int strip = 6 * (r + 2);
    EXPECT_EQ (content.getTabbedArea()->getBounds(), juce::Rectangle<int> (2, 2, 796, 600 - strip - 4));
    EXPECT_EQ (content.getButton (0)->getBounds(), juce::Rectangle<int> (16, 600 - strip + 2, 368, r - 2));
    EXPECT_EQ (content.getButton (5)->getY(), 600 - strip + 2 + 5 * (r + 2));
    EXPECT_EQ (content.getButton (6)->getBounds(), juce::Rectangle<int> (416, 600 - strip + 2, 368, r - 2));
    EXPECT_EQ (content.getButton (10)->getY(), 600 - strip + 2 + 4 * (r + 2));

    EXPECT_EQ (SettingsStore::current().getIntValue (AppSettingKeys::windowWidth), 800);
    EXPECT_EQ (SettingsStore::current().getIntValue (AppSettingKeys::windowHeight), 600);

    // Half of 65 is 32 in whole numbers, and the two margins of 16 use it up: the narrowest case
    // in which the width comes out as 0 and not below.
    content.setSize (65, 400);
    EXPECT_EQ (content.getButton (0)->getWidth(), 0);
    EXPECT_EQ (SettingsStore::current().getIntValue (AppSettingKeys::windowWidth), 65);

    // The next main content opens at the stored size.
    MainContentComponent next;
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (0, 0, 65, 400));
}

TEST_F (MainWindowTest, theMainWindowOpensWhereItWasLeftAtTheLastStart)
{
    // The window is resized by the program while the manager frames it, as
    // a slow start resizes its content: a move asked once the frame is known
    // but before the manager's answer is read puts the inside where the frame
    // was to go, one frame off.
    for (bool resizedWhileFramed : {false, true})
    {
        SCOPED_TRACE (resizedWhileFramed ? "resized while the manager frames it" : "left alone");
        // A position left by the previous round would decide where the first start opens, so both
        // rounds begin without one.
        SettingsStore::current().removeValue (AppSettingKeys::windowX);
        SettingsStore::current().removeValue (AppSettingKeys::windowY);
        for (int start : {1, 2})
        {
            // Lives for one turn of the inner loop, so the first window is destroyed before the
            // second start builds its own. The second start has only the stored position to go by.
            auto window = std::make_unique<MostrelApplication::MainWindow> ("Mostrel");
            if (start == 2 && resizedWhileFramed)
            {
                ASSERT_TRUE (waitForManagersFrame (*window));
                // Only the width changes, so the expected top left corner stays the same.
                window->setSize (window->getWidth() + 10, window->getHeight());
                window->setSize (window->getWidth() + 10, window->getHeight());
            }
            ASSERT_TRUE (waitUntilShown (window.get())) << "start " << start;
            if (start == 1)
            {
                // Only the first start moves the window. The second has to reach the same point
                // without a move, which is what the check below compares.
                window->setTopLeftPosition (200, 150);
                eventually ([&window] { return window->getPosition() == juce::Point<int> (200, 150); });
            }
            EXPECT_EQ (window->getPosition(), juce::Point<int> (200, 150)) << "start " << start;
        }
    }
}

TEST_F (MainWindowTest, oneScreenIsOpenAtATime)
{
    registerEverything();
    MainContentComponent content;

    auto* cellars = click (content, 5);
    ASSERT_NE (cellars, nullptr);
    EXPECT_EQ (cellars->getTitle(), juce::translate ("Kleti"));
    EXPECT_EQ (cellars->getButtonBar()->getNumButtons(), 5);
    EXPECT_TRUE (cellars->hasButton (12));

    // Cleared so that the message searched for can only come from the second click.
    log.clear();
    // A click for another screen opens nothing while one is open; the log names the screen in the
    // way, and the manager still counts one window.
    EXPECT_EQ (click (content, 10), nullptr);
    EXPECT_TRUE (log.contains ("okno " + juce::translate ("Kleti") + " je se odprto"));
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 1);
}

TEST_F (MainWindowTest, aClosingScreenReloadsTheJournalAsItsKindWants)
{
    // One way to leave a screen: the exit value it reports, whether the journal is to be reloaded,
    // and whether the window goes away by the notification alone.
    struct Case
    {
        int screenId;
        int exitValue;
        bool reloads;
        bool windowCloses;
    };
    // The same screen can differ by exit value: screen 1 reloads on 1 but not on 0, while 5 and 9
    // reload even on 0, and 10 and 11 do not reload with the values tried. Screen 13 reloads on 1
    // and on 4, but its window closes only on 1.
    const Case cases[] = {
        {1, 0, false, false}, {1, 1, true, false},   {4, 1, true, false},   {5, 0, true, false}, {9, 0, true, false},
        {8, 3, true, false},  {10, 0, false, false}, {11, 5, false, false}, {13, 1, true, true}, {13, 4, true, false},
    };

    registerEverything();
    MainContentComponent content;

    for (auto& c : cases)
    {
        const int before = reloads;
        auto* window = click (content, c.screenId);
        ASSERT_NE (window, nullptr) << c.screenId;
        // Becomes null when the window is deleted, so it can be asked after the pump, when the
        // plain pointer may no longer be valid.
        juce::Component::SafePointer<juce::Component> alive (window);

        // The exit value has to be set before the listener is notified, because the reaction
        // depends on it.
        window->setExitValue (c.exitValue);
        window->notifyListener();
        pump (60);

        EXPECT_EQ (reloads - before, c.reloads ? 1 : 0) << c.screenId << " exit " << c.exitValue;
        // The content forgets the window in every case, even when the window itself is still
        // alive.
        EXPECT_EQ (content.getOpenWindow (MainContentComponent::buttonIndexOf (c.screenId)), nullptr) << c.screenId;
        EXPECT_EQ (alive == nullptr, c.windowCloses) << c.screenId << " exit " << c.exitValue;
        // Windows that stay are closed here, so that no case leaves one behind for the next.
        if (alive != nullptr)
            window->closeMW();
        pump (60);
    }
}

TEST_F (MainWindowTest, theLogoTakesTheIntroAwayAndReloadsTheJournal)
{
    registerEverything();
    MainContentComponent content;
    ASSERT_NE (content.getIntroScreen(), nullptr);
    EXPECT_EQ (content.getIntroScreen()->getProgramLabel().getText(),
               "Mostrel 2.2.0" + juce::String (IntroScreen::editionSuffix) + " - " + getCompilerBuildDate());

    content.closeIntroScreen();
    EXPECT_EQ (content.getIntroScreen(), nullptr);
    // Exactly one: building the content must not reload the journal by itself, and closing the
    // intro reloads it once.
    EXPECT_EQ (reloads, 1);
    EXPECT_EQ (content.getTabbedArea()->getCurrentTabIndex(), 0);
}

TEST_F (MainWindowTest, theStoredLookIsInForceOnceTheTabsAreBuilt)
{
    // The look number found in the settings and the one expected there after the content was
    // built.
    struct Case
    {
        int stored;
        int written;
    };
    // 3 is kept and selects the JUCE V2 look; 7 and 0 are replaced by 1, which selects
    // LookAndFeel_Mostrel, and the replacement is written back to the settings.
    for (auto c : {Case{3, 3}, Case{7, 1}, Case{0, 1}})
    {
        SettingsStore::current().setValue (AppSettingKeys::lookAndFeel, c.stored);
        log.clear();
        {
            // The inner block destroys the content before the default look is reset, so no
            // component outlives the look it uses.
            MainContentComponent content;
            pump (60);
            auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
            if (c.written == 3)
                EXPECT_NE (dynamic_cast<juce::LookAndFeel_V2*> (&look), nullptr);
            else
                EXPECT_NE (dynamic_cast<LookAndFeel_Mostrel*> (&look), nullptr);
            EXPECT_EQ (&content.getLookAndFeel(), &look);
            EXPECT_EQ (&content.getTabbedArea()->getLookAndFeel(), &look);
            EXPECT_TRUE (log.contains ("Stil " + juce::String (c.written) + " je bil izbran")) << c.stored;
            EXPECT_TRUE (log.contains ("nov stil nastavljen"));
            EXPECT_EQ (SettingsStore::current().getIntValue (AppSettingKeys::lookAndFeel), c.written);
            // Twice the height of the label font, cut to a whole number: a height of 15.6 gives
            // 31.
            EXPECT_EQ (content.getTabbedArea()->getTabBarDepth(), (int) (2.0f * getScaledLabelFont (1.0f).getHeight()));
        }
        // Each case starts without a look set by the one before, so a look found in force was put
        // there by the content itself.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST (ProgramPictures, theIconsComeFromTheResourcesFolderInTheirOrder)
{
    ProgramIcons icons;
    icons.load (juce::File (MOSTREL_RESOURCES_DIR));
    for (int i = 0; i < ProgramIcons::numVesselIcons; ++i)
        EXPECT_NE (icons.vesselIcon (i), nullptr) << ProgramIcons::vesselFiles[i];
    EXPECT_NE (icons.packIcon (0), nullptr);
    EXPECT_NE (icons.packIcon (1), nullptr);
    // An index outside the list, negative ones included, gives null instead of reading past the
    // icons.
    for (int i : {-1, 7, 100})
        EXPECT_EQ (icons.vesselIcon (i), nullptr) << i;
    EXPECT_EQ (icons.packIcon (2), nullptr);

    // A folder without the files leaves the icons null, even at an index that is valid otherwise.
    ProgramIcons none;
    none.load (juce::File ("/nonexistent"));
    EXPECT_EQ (none.vesselIcon (6), nullptr);

    // Without a running application the accessors give nothing rather than crash.
    EXPECT_EQ (ProgramIcons::getPosodaIcon (6), nullptr);
    EXPECT_EQ (CompanyRecord::getPodjetje().id, -1);
}

TEST (SystemFacts, theBlockHasItsLinesInOrder)
{
    const auto text = getAllSystemInfo();
    EXPECT_TRUE (text.startsWith ("Here are a few system statistics...\r\n\r\nTime and date:    "));
    // With all CR LF pairs removed, a remaining line feed would be one without its carriage
    // return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    juce::StringArray lines;
    // Each of the two characters separates on its own, so every line end also yields an empty
    // token; the search by label passes over these.
    lines.addTokens (text, "\r\n", {});
    const char* labels[] = {"System up-time:   ",
                            "Compilation date: ",
                            "Operating system: ",
                            "Device type:      ",
                            "User logon name:  ",
                            "Number of CPUs: ",
                            "Memory size:    ",
                            "CPU has 3DNOW:  ",
                            "Current working directory:  ",
                            "Local temp folder:              ",
                            "File System roots: ",
                            "Free space in home folder: ",
                            "Display 1",
                            "Orientation: Upright",
                            "Network IP addresses: ",
                            "Network card MAC addresses: "};
    // The search for a label begins at the line where the last one was found, so the order is
    // checked while other lines may stand between. A missing label leaves the position as it was,
    // and the later ones are still looked for.
    int at = 0;
    for (auto* label : labels)
    {
        int found = -1;
        for (int i = at; i < lines.size() && found < 0; ++i)
            if (lines[i].startsWith (label))
                found = i;
        EXPECT_GE (found, 0) << label;
        if (found >= 0)
            at = found;
    }

    EXPECT_TRUE (getDisplayInfo().contains (" (main):\r\n  Total area: "));
    EXPECT_TRUE (text.contains ("Compilation date: " + getBuildDateText() + "\r\n"));
    // When the loopback address is listed at all, it has to be the first one under the heading.
    EXPECT_TRUE (text.contains ("Network IP addresses: \r\n   127.0.0.1\r\n") || !text.contains ("127.0.0.1"));
    // 8589934592 bytes are exactly 8192 times 1024 * 1024; the expected figure is one more than
    // that quotient.
    EXPECT_EQ (memoryMegabytesFor (8589934592LL), 8193);
    EXPECT_EQ (getDisplayOrientation(), "Upright");
}
