#include "DemoScreen.h"
#include "ManagerRequests.h"
#include "MappedWindows.h"
#include "ui/windows/DesktopStacking.h"
#include "ui/windows/FrontKeeper.h"
#include "ui/windows/PlaceKeeper.h"
#include "ui/windows/WindowCommand.h"
#include "UiFixture.h"
#include "WindowStack.h"

#include "ui/windows/Dialogs.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"

#include <functional>
#include <optional>

namespace
{
    Gumbi& barOf (MWindow* w)
    {
        return *dynamic_cast<MostrelWindow*> (w)->getButtonBar();
    }

    juce::Button* buttonWithCommand (MWindow* w, int command)
    {
        auto& bar = barOf (w);
        for (int i = 0; i < bar.getNumButtons(); ++i)
            if (bar.getButton (i)->getCommandID() == command)
                return bar.getButton (i);
        return nullptr;
    }

    void click (MWindow* w, int command)
    {
        auto* b = buttonWithCommand (w, command);
        ASSERT_NE (b, nullptr) << "no button for command " << command;
        barOf (w).buttonClicked (b);
    }

    struct Opener
    {
        std::vector<juce::String> closeOrder;
        DemoScreen screen{"opener", &closeOrder};
    };
} // namespace

using WindowFrameworkTest = UiTest;

namespace
{
    /** Lets the window manager place a window: the messages run until the
        manager has answered for it as the program waits for it, and then
        until the window has stood at the same bounds for a while and its
        place keeper has let it go, as it has before a user can drag it (an
        answer to a move the test asked for). */
    void settle (juce::Component& window)
    {
        waitUntilShown (&window);
        auto last = window.getBounds();
        int steady = 0;
        for (int i = 0; i < 150 && (steady < 8 || PlaceKeeper::heldPlaceOf (window).has_value()); ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            steady = window.getBounds() == last ? steady + 1 : 0;
            last = window.getBounds();
        }
    }

    /** Runs the messages until the condition holds, two seconds at most; a
        window manager restacks and places on its own time. */
    bool eventually (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (condition())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
        return condition();
    }
} // namespace

TEST_F (WindowFrameworkTest, declaredButtonsAppearRightToLeftWithTheirCommandsAndTabOrder)
{
    Opener o;
    o.screen.addButton ("Cancel", WindowCommand::close);
    o.screen.addButton ("Preview", WindowCommand::preview);
    o.screen.addButton ("Print", WindowCommand::print);
    o.screen.addButton ("Select", WindowCommand::select, false, true);
    DemoScreen* child = nullptr;
    auto* w = o.screen.openChild ("Buttons", &child);
    w->setSize (500, 300);

    auto& bar = barOf (w);
    ASSERT_EQ (bar.getNumButtons(), 3) << "a hidden declaration has no button";
    EXPECT_TRUE (w->hasButton (7));
    EXPECT_FALSE (w->hasButton (1));

    const char* labels[] = {"Print", "Preview", "Cancel"};
    const int commands[] = {8, 9, 0};
    for (int i = 0; i < 3; ++i)
    {
        auto* b = w->getButton (i);
        EXPECT_EQ (b->getButtonText(), labels[i]);
        EXPECT_EQ (b->getCommandID(), commands[i]);
        EXPECT_EQ (b->getExplicitFocusOrder(), 2 + i);
        if (i > 0)
        {
            EXPECT_GT (b->getX(), w->getButton (i - 1)->getRight()) << "left to right in creation order";
        }
    }
    EXPECT_EQ (child->getExplicitFocusOrder(), 1);
    EXPECT_EQ (o.screen.declarations[0].button.getComponent(), w->getButton (2));
    EXPECT_EQ (o.screen.declarations[0].index, 0);
    EXPECT_EQ (o.screen.declarations[3].button.getComponent(), nullptr);
    EXPECT_EQ (w->getButton (5), nullptr);

    // Buttons too wide for the strip shrink together and keep their order.
    w->setSize (120, 300);
    EXPECT_LT (w->getButton (0)->getRight(), w->getButton (1)->getX() + 1);
    EXPECT_LE (w->getButton (2)->getRight(), bar.getWidth());

    // Without declarations the bar has OK and Cancel.
    auto* plain = MostrelWindow::launchNormal ("Plain", std::make_unique<DemoScreen> ("plain"), nullptr, nullptr);
    EXPECT_EQ (plain->getButton (0)->getCommandID(), 1);
    EXPECT_EQ (plain->getButton (1)->getCommandID(), 0);
    EXPECT_FALSE (plain->hasButton (1));
    EXPECT_TRUE (log.contains ("WARNING MWindow parent has not setup information - using OK and Cancel buttons only"));
}

TEST_F (WindowFrameworkTest, aFailedOkAsksToFixItAndNoRunsTheCancel)
{
    Opener o;
    o.screen.addButton ("Cancel", WindowCommand::close);
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* child = nullptr;
    auto* w = o.screen.openChild ("Failing", &child);
    child->okSucceeds = false;

    dialogs.thenAnswer (1);
    click (w, 1);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].title, TRANS ("Napaka"));
    EXPECT_EQ (dialogs.getShown()[0].text,
               TRANS ("Error occured: ") + "x" + ".\n" + TRANS ("Do you wish to fix this error?"));
    EXPECT_EQ (w->getExitValue(), 1);
    EXPECT_TRUE (log.contains ("going back to fix the problem"));
    pump();
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 1) << "the window stays open";

    dialogs.thenAnswer (2);
    click (w, 1);
    EXPECT_EQ (w->getExitValue(), 0);
    ASSERT_EQ (o.screen.reports.size(), 1u);
    EXPECT_EQ (o.screen.reports[0].exitValue, 0);
    pump();
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);
}

TEST_F (WindowFrameworkTest, theFixQuestionEndsAReasonWithOneStop)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* child = nullptr;
    auto* w = o.screen.openChild ("Failing", &child);
    child->okSucceeds = false;

    struct Case
    {
        const char* reason;
        const char* shown;
    };
    for (auto& c : {Case{"Ni kupca", "Ni kupca."}, Case{"Izberite vrstico.", "Izberite vrstico."},
                    Case{"Vnesite količino, večjo od 0!", "Vnesite količino, večjo od 0!"},
                    Case{"Ali je to prav?", "Ali je to prav?"}, Case{"Ni kupca. ", "Ni kupca."}})
    {
        child->failureText = juce::String::fromUTF8 (c.reason);
        dialogs.thenAnswer (1);
        click (w, 1);
        ASSERT_FALSE (dialogs.getShown().empty());
        EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Error occured: ") + juce::String::fromUTF8 (c.shown) + "\n"
                                                       + TRANS ("Do you wish to fix this error?"))
            << c.reason;
    }
}

TEST_F (WindowFrameworkTest, anActionCalledOffWithoutAnErrorShowsNothingAndStaysOpen)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* child = nullptr;
    auto* w = o.screen.openChild ("Called off", &child);
    child->okSucceeds = false;

    // A text left from an earlier failure is not this click's reason.
    child->setErrorMessage ("stale");
    child->failureText = {};
    click (w, 1);
    EXPECT_TRUE (dialogs.getShown().empty());
    EXPECT_EQ (w->getExitValue(), 1);
    EXPECT_TRUE (o.screen.reports.empty());
    pump();
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 1);
}

TEST_F (WindowFrameworkTest, theCloseBoxClicksCancelWithQuestionThenCancelElseClosesWithZero)
{
    struct Case
    {
        std::vector<int> commands;
        size_t questions;
        int exitValue;
    };
    const Case cases[] = {{{0, 2, 1}, 1, 2}, {{0, 1}, 0, 0}, {{1}, 0, 0}};

    for (auto& c : cases)
    {
        ScriptedDialogs script;
        script.thenAnswer (1);
        Opener o;
        for (int command : c.commands)
            o.screen.addButton ("b" + juce::String (command), command);
        auto* w = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Closing"));

        w->closeButtonPressed();

        EXPECT_EQ (script.getShown().size(), c.questions);
        ASSERT_EQ (o.screen.reports.size(), 1u);
        EXPECT_EQ (o.screen.reports[0].exitValue, c.exitValue);
        pump();
        EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);
    }
}

TEST_F (WindowFrameworkTest, theOpenerLearnsExitValueAndSelectedRowInsideTheClick)
{
    Opener o;
    o.screen.addButton ("Close", WindowCommand::close);
    o.screen.addButton ("Select", WindowCommand::select, false, true);
    o.screen.addButton ("Edit", WindowCommand::edit);
    DemoScreen* child = nullptr;
    auto* w = o.screen.openChild ("Picker", &child);

    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", 42);
    child->selected = &row;

    // Select has no button: the browser would set the exit value and notify.
    w->setExitValue (7);
    o.screen.closeMode = 3;
    child->notifyMWindowListener();
    ASSERT_EQ (o.screen.reports.size(), 1u) << "learned before notify returned";
    EXPECT_EQ (o.screen.reports[0].exitValue, 7);
    EXPECT_EQ (o.screen.reports[0].selectedRow, "42");
    EXPECT_EQ (o.screen.childWindow.get(), nullptr);
    pump();
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);

    // Select without a selected row: null, the warning, and the close mode still applies.
    w = o.screen.openChild ("Picker", &child);
    w->setExitValue (7);
    child->notifyMWindowListener();
    EXPECT_EQ (o.screen.reports.back().selectedRow, "");
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_EQ (o.screen.childWindow.get(), nullptr);
    pump();

    // Edit with close mode 0 closes the child but keeps it referenced.
    o.screen.closeMode = 0;
    w = o.screen.openChild ("Editor", &child);
    click (w, 3);
    EXPECT_EQ (o.screen.reports.back().exitValue, 3);
    EXPECT_EQ (o.screen.childWindow.get(), w);
    EXPECT_EQ (child->preparedToClose, 2) << "closed by the opener and again by its own close flag";
    pump();
    EXPECT_EQ (o.screen.childWindow.get(), nullptr) << "the reference goes when the window is deleted";

    // A message from another window is no match.
    w = o.screen.openChild ("Other");
    auto* other = MostrelWindow::launchNormal ("Another", std::make_unique<DemoScreen> ("x"), nullptr, nullptr);
    EXPECT_FALSE (o.screen.callback_exitValueIs (other, 0, 3));
    EXPECT_EQ (o.screen.childWindow.get(), w);
}

TEST_F (WindowFrameworkTest, closingAWindowClosesItsChildrenDeepestFirstEachOnce)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen *a = nullptr, *b = nullptr, *c = nullptr, *a1 = nullptr;
    auto* wa = o.screen.openChild ("A", &a);
    o.screen.openChild ("B", &b);
    o.screen.openChild ("C", &c);
    a->addButton ("OK", WindowCommand::ok);
    a->openChild ("A1", &a1);
    a1->addButton ("OK", WindowCommand::ok);
    a1->openChild ("A11");

    ASSERT_EQ (o.screen.childWindows.size(), 3);
    wa->closeMW();
    EXPECT_EQ (o.closeOrder, (std::vector<juce::String>{"A11", "A1", "A"}));
    EXPECT_EQ (o.screen.childWindows.size(), 2) << "a closed child leaves its parent's list";

    o.screen.closeAllChildWindows();
    EXPECT_EQ (o.closeOrder, (std::vector<juce::String>{"A11", "A1", "A", "B", "C"}));
    EXPECT_TRUE (log.contains ("closing all 2 child windows"));

    pump();
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);
    EXPECT_TRUE (o.screen.childWindows.isEmpty());
}

TEST_F (WindowFrameworkTest, theManagerDeletesFinishedWindowsLaterAndRaisesTheNewestRemaining)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* first = o.screen.openChild ("First");
    auto* second = o.screen.openChild ("Second");
    juce::Component::SafePointer<juce::Component> secondWindow (dynamic_cast<juce::Component*> (second));
    auto* manager = MWManager::getInstance();
    EXPECT_EQ (manager->getActiveWindow (0), secondWindow.getComponent());
    EXPECT_EQ (manager->getActiveWindow (2), nullptr);

    click (second, 1);
    EXPECT_NE (secondWindow, nullptr) << "closing only hands the window over";
    EXPECT_EQ (manager->getNumActiveWindows(), 1);

    pump();
    EXPECT_EQ (secondWindow, nullptr);
    EXPECT_TRUE (log.contains ("here:1"));
    auto& desktop = juce::Desktop::getInstance();
    EXPECT_EQ (desktop.getComponent (desktop.getNumComponents() - 1), dynamic_cast<juce::Component*> (first));
    EXPECT_TRUE (log.contains ("got focus:0"));

    // A window hidden by the program finishes with exit value 0.
    dynamic_cast<juce::Component*> (first)->setVisible (false);
    pump();
    EXPECT_EQ (manager->getNumActiveWindows(), 0);
    EXPECT_TRUE (log.contains ("here:0"));
}

TEST_F (WindowFrameworkTest, aWindowReopensWhereItWasClosedAgainAndAgain)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* w = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Positioned"));
    settle (*w);
    w->setBounds (123, 145, 420, 310);
    settle (*w);
    const auto bounds = w->getBounds();
    w->closeMW();
    EXPECT_TRUE (SettingsStore::current().getValue (SettingKey::composed ("Positioned", "pos")).isNotEmpty());
    pump();

    // Under a window manager a place read other than it was written moves
    // the window by its frame at every opening.
    for (int opening = 1; opening <= 3; ++opening)
    {
        auto* again = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Positioned"));
        settle (*again);
        EXPECT_EQ (again->getBounds(), bounds) << "opening " << opening;
        again->closeMW();
        pump();
    }
}

// The manager frames a window where it asked to be, inside one frame lower,
// and the window takes its place back a moment later; a user may close it
// in between, with the close box or with its own button.
TEST_F (WindowFrameworkTest, aWindowClosedBeforeItTookItsPlaceBackIsKeptWhereItWasLeft)
{
    struct ClosesWhenMovedAway : juce::ComponentListener
    {
        ClosesWhenMovedAway (MostrelWindow& w, juce::Rectangle<int> p, bool box) : window (w), place (p), closeBox (box)
        {
            window.addComponentListener (this);
        }
        ~ClosesWhenMovedAway() override
        {
            if (!closed)
                window.removeComponentListener (this);
        }
        void componentMovedOrResized (juce::Component&, bool, bool) override
        {
            // Only the manager's framing moves it without a new size.
            const auto now = window.getBounds();
            if (closed || now.getPosition() == place.getPosition() || now.withZeroOrigin() != place.withZeroOrigin())
                return;
            closed = true;
            window.removeComponentListener (this);
            if (closeBox)
                window.closeButtonPressed();
            else
                window.closeMW();
        }
        MostrelWindow& window;
        const juce::Rectangle<int> place;
        const bool closeBox;
        bool closed = false;
    };

    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    SettingsStore::current().removeValue (SettingKey::composed ("Left", "pos"));
    auto* w = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Left"));
    settle (*w);
    w->setBounds (140, 160, 420, 310);
    settle (*w);
    const auto left = w->getBounds();
    w->closeMW();
    pump();

    // The manager does not frame every window one frame off: the window is
    // opened until it was caught away from its place by each close a few
    // times, and must be stored where it was left every time.
    int caught[2] = {0, 0};
    for (int opening = 0; opening < 16 && (caught[0] < 2 || caught[1] < 2); ++opening)
    {
        const bool closeBox = opening % 2 == 0;
        SCOPED_TRACE ((closeBox ? "close box, opening " : "own button, opening ") + juce::String (opening));
        juce::Component::SafePointer<MostrelWindow> again (dynamic_cast<MostrelWindow*> (o.screen.openChild ("Left")));
        ASSERT_EQ (again->getBounds(), left);
        {
            ClosesWhenMovedAway closer (*again, left, closeBox);
            eventually ([&] { return closer.closed; });
            caught[closeBox ? 1 : 0] += closer.closed ? 1 : 0;
        }
        if (again != nullptr)
            again->closeMW();
        pump();
        ASSERT_EQ (again, nullptr);
        EXPECT_EQ (SettingsStore::current()
                       .getValue (SettingKey::composed ("Left", "pos"))
                       .upToFirstOccurrenceOf (" frame", false, false),
                   left.toString());
    }
    EXPECT_GT (caught[0] + caught[1], 0) << "the manager never framed it away from its place";
}

// A window comes up at its place and size: mapped once, never first at the
// screen's corner at the toolkit's least size and then moved.
TEST_F (WindowFrameworkTest, aWindowIsMappedOnceAtItsOwnSize)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    MappedWindows watcher;
    auto* w = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Mapped"));
    settle (*w);
    const auto mapped = watcher.mapped();
    ASSERT_EQ (mapped.size(), 1u);
    EXPECT_EQ (mapped[0].window, (unsigned long) w->getPeer()->getNativeHandle());
    EXPECT_EQ (mapped[0].size, w->getBounds().withZeroOrigin()) << mapped[0].size.toString();
    w->closeMW();
    pump();
}

// The server's news of a window that came while the program waited for the
// answer to a question of its own is read with that answer and held by the
// X library; the window must hear of it at once, not at the next event.
TEST_F (WindowFrameworkTest, aMoveReadAlongWithAnAnswerReachesTheWindowAtOnce)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* w = dynamic_cast<MostrelWindow*> (o.screen.openChild ("Read along"));
    settle (*w);
    const auto to = w->getBounds().translated (37, 23);
    askManagerToMoveResize (*w, to);
    // The messages do not run: the manager's move waits unread on the
    // connection until the question of the mouse's place reads it.
    juce::Thread::sleep (300);
    juce::Desktop::getMousePosition();
    EXPECT_TRUE (eventually ([&] { return w->getBounds() == to; })) << w->getBounds().toString();
    w->closeMW();
    pump();
}

TEST_F (WindowFrameworkTest, aPickerKeepsAPlaceApartFromTheWindowOfItsTitle)
{
    auto& settings = SettingsStore::current();
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* document = o.screen.openChild ("Blagajna");
    auto& documentWindow = *dynamic_cast<juce::Component*> (document);
    settle (documentWindow);
    documentWindow.setBounds (60, 50, 900, 800);
    settle (documentWindow);
    document->closeMW();
    pump();
    const auto documentPlace = settings.getValue (SettingKey::composed ("Blagajna", "pos"));

    o.screen.addButton ("Select", WindowCommand::select);
    auto* picker = dynamic_cast<juce::Component*> (o.screen.openChild ("Blagajna"));
    settle (*picker);
    EXPECT_NE (picker->getWidth(), 900) << "the picker does not open at the document window's size";
    dynamic_cast<MWindow*> (picker)->closeMW();
    pump();
    EXPECT_TRUE (settings.getValue (SettingKey::composed ("Blagajna", "pick:pos")).isNotEmpty());
    EXPECT_EQ (settings.getValue (SettingKey::composed ("Blagajna", "pos")), documentPlace);
}

TEST_F (WindowFrameworkTest, aPickerOpenedFromAFocusedFormComesInFrontOfIt)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* form = nullptr;
    auto* formWindow = dynamic_cast<juce::Component*> (o.screen.openChild ("Nova serija", &form));
    settle (*formWindow);
    formWindow->toFront (true);
    pump (100);

    form->addButton ("Select", WindowCommand::select);
    auto* picker = dynamic_cast<juce::Component*> (form->openChild ("Sorta"));
    settle (*picker);
    eventually ([picker] { return windowsFrontFirst().front() == picker; });
    const auto stack = windowsFrontFirst();
    ASSERT_GE (stack.size(), 2u);
    EXPECT_EQ (stack[0], picker);
    EXPECT_EQ (stack[1], formWindow);
}

// A combobox's pop-up that closes hands the keyboard back to its form a
// little later, and a closing window has the newest one stacked again: the
// picker the form opens right then is in front of it and active all the same.
TEST_F (WindowFrameworkTest, aWindowOpenedFromAFormIsInFrontAndActiveWhateverClosedJustBefore)
{
    for (const juce::String before : {"nothing", "a combobox's pop-up", "another picker"})
    {
        SCOPED_TRACE (before);
        Opener o;
        o.screen.addButton ("OK", WindowCommand::ok);
        DemoScreen* form = nullptr;
        auto* formWindow = dynamic_cast<juce::Component*> (o.screen.openChild ("Nova serija", &form));
        ASSERT_TRUE (waitUntilShown (formWindow));
        form->addButton ("Select", WindowCommand::select);
        juce::ComboBox bottle;
        bottle.addItem ("Steklenica 0,75", 1);
        bottle.addItem ("Steklenica 1,0", 2);
        form->addAndMakeVisible (bottle);
        bottle.setBounds (10, 10, 160, 24);

        if (before == "a combobox's pop-up")
        {
            bottle.showPopup();
            const auto popUpShown = []
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int n = 0; n < desktop.getNumComponents(); ++n)
                    if (auto* peer = desktop.getComponent (n)->getPeer();
                        peer != nullptr && desktop.getComponent (n)->isShowing()
                        && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
                        return true;
                return false;
            };
            ASSERT_TRUE (eventually (popUpShown));
            juce::PopupMenu::dismissAllActiveMenus();
        }
        else if (before == "another picker")
        {
            auto* first = form->openChild ("Steklenica");
            ASSERT_TRUE (waitUntilShown (dynamic_cast<juce::Component*> (first)));
            first->closeMW();
        }
        log.clear();
        auto* picker = dynamic_cast<juce::Component*> (form->openChild ("Sorta"));
        ASSERT_TRUE (waitUntilShown (picker));
        EXPECT_TRUE (log.contains ("\"Sorta\" in front and active after")) << "the log says what the manager did";
        const auto stack = windowsFrontFirst();
        ASSERT_GE (stack.size(), 2u);
        EXPECT_EQ (stack[0], picker);
        EXPECT_EQ (stack[1], formWindow);
        EXPECT_EQ (managersActiveWindow(), picker);

        form->removeChildComponent (&bottle);
        form->closeAllChildWindows();
        dynamic_cast<MWindow*> (formWindow)->closeMW();
        pump (100);
    }
}

TEST_F (WindowFrameworkTest, aStoredPlaceIsTakenWholeOnTheDisplayAndNeverSmallerThanItsButtonsNeed)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto open = [&o]
    {
        auto screen = std::make_unique<DemoScreen> ("form");
        screen->setSize (500, 400);
        return MostrelWindow::launchNormal ("Stored", std::move (screen), &o.screen, &o.screen);
    };
    auto& settings = SettingsStore::current();
    settings.removeValue (SettingKey::composed ("Stored", "pos"));
    auto* fresh = open();
    const auto least = fresh->getButtonBar()->getMinimumSize();
    fresh->closeMW();
    pump();

    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    struct Case
    {
        const char* stored;
        juce::Rectangle<int> expected; ///< empty: only whole on the display, at least as its buttons need
    };
    const Case cases[] = {
        // An earlier window's size, smaller than its buttons need.
        {"100 100 128 128", {100, 100, juce::jmax (128, least.getWidth()), juce::jmax (128, least.getHeight())}},
        {"300 200 900 700 frame 20 2 2 2", {300, 200, 900, 700}}, // with the frame an earlier start stored
        {"-3000 -3000 900 700", {}},
        {"1500 1100 900 700", {}},
    };
    for (const auto& c : cases)
    {
        settings.setValue (SettingKey::composed ("Stored", "pos"), c.stored);
        auto* w = open();
        settle (*w);
        const auto bounds = w->getBounds();
        if (!c.expected.isEmpty())
        {
            EXPECT_EQ (bounds, c.expected) << c.stored;
        }
        // With the frame the window manager puts around it.
        const auto frame =
            w->getPeer() != nullptr ? w->getPeer()->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        const auto outside = frame ? frame->addedTo (bounds) : bounds;
        EXPECT_TRUE (display.contains (outside)) << c.stored << ": " << outside.toString();
        EXPECT_GE (bounds.getWidth(), least.getWidth()) << c.stored;
        EXPECT_GE (bounds.getHeight(), least.getHeight()) << c.stored;
        w->closeMW();
        pump();
    }
}

namespace
{
    /** A screen without a size of its own that places a row of buttons
        across its top when it is built, as the warehouse plan does. */
    struct TopRowScreen : DemoScreen
    {
        explicit TopRowScreen (int buttonCount) : DemoScreen ("top row")
        {
            setSize (0, 0);
            int x = 0;
            for (int i = 0; i < buttonCount; ++i)
            {
                auto* b = row.add (std::make_unique<juce::TextButton> ("Razporedi artikle " + juce::String (i)));
                b->changeWidthToFitText (getLabelRowHeight());
                b->setTopLeftPosition (x, 0);
                x = b->getRight() + 2;
                addAndMakeVisible (b);
            }
        }
        juce::OwnedArray<juce::TextButton> row;
    };

    /** The bar's buttons whose captions do not fit them. */
    juce::String cutButtons (MostrelWindow& window)
    {
        juce::StringArray cut;
        auto& bar = *window.getButtonBar();
        for (int i = 0; i < bar.getNumButtons(); ++i)
            if (auto* b = dynamic_cast<juce::TextButton*> (bar.getButton (i));
                b->getWidth() < b->getBestWidthForHeight (b->getHeight())
                || !bar.getLocalBounds().contains (b->getBounds()))
                cut.add (b->getButtonText());
        return cut.joinIntoString (", ");
    }

    juce::Rectangle<int> withFrame (juce::Component& window)
    {
        return managerFrameOf (window).addedTo (window.getBounds());
    }
} // namespace

TEST_F (WindowFrameworkTest, aWindowKeepsASmallerSizeDownToWhatItsButtonsNeed)
{
    auto& settings = SettingsStore::current();
    Opener o;
    for (auto* label : {"Zaključi račun", "Natisni", "Zapri"})
        o.screen.addButton (juce::String::fromUTF8 (label), WindowCommand::close);
    auto open = [&o]
    {
        auto screen = std::make_unique<DemoScreen> ("form");
        screen->setSize (900, 700);
        auto* w = MostrelWindow::launchNormal ("Shrunk", std::move (screen), &o.screen, &o.screen);
        settle (*w);
        return w;
    };
    settings.removeValue (SettingKey::composed ("Shrunk", "pos"));
    auto* w = open();
    const auto minimum = w->getButtonBar()->getMinimumSize();
    const auto smaller = juce::Rectangle<int> (200, 150, minimum.getWidth() + 60, minimum.getHeight() + 40);
    ASSERT_LT (smaller.getWidth(), w->getWidth());
    ASSERT_LT (smaller.getHeight(), w->getHeight());

    struct Case
    {
        const char* how;
        juce::Rectangle<int> asked; ///< the inside the user drags the window to
        juce::Rectangle<int> kept;  ///< what the window has, and has again
    };
    const Case cases[] = {
        {"smaller than it started", smaller, smaller},
        {"below its buttons", {200, 150, 60, 40}, {200, 150, minimum.getWidth(), minimum.getHeight()}},
    };
    for (auto& c : cases)
    {
        askManagerToMoveResize (*w, c.asked);
        settle (*w);
        // The manager is told the limits less the frame and may let the
        // inside shrink by it; the window opens at its minimum again.
        const auto frame = managerFrameOf (*w);
        EXPECT_GE (w->getWidth() + frame.getLeftAndRight(), c.kept.getWidth()) << c.how;
        EXPECT_GE (w->getHeight() + frame.getTopAndBottom(), c.kept.getHeight()) << c.how;
        w->closeMW();
        pump();
        w = open();
        EXPECT_EQ (w->getBounds(), c.kept) << c.how << ", reopened";
        EXPECT_EQ (cutButtons (*w), "") << c.how;
    }
    w->closeMW();
    pump();
}

TEST_F (WindowFrameworkTest, aScreenWithoutASizeStartsAtAScreenfulWithItsOwnButtonsInView)
{
    Opener o;
    o.screen.addButton ("Zapri", WindowCommand::close);
    o.screen.addButton ("Izberi", 7, false, true);
    auto* bare = MostrelWindow::launchNormal ("Bare", std::make_unique<TopRowScreen> (0), &o.screen, &o.screen);
    settle (*bare);
    EXPECT_GE (bare->getWidth(), 500) << "a list shows its columns";
    EXPECT_GE (bare->getHeight(), 350) << "and a screenful of rows";

    auto* topRow = MostrelWindow::launchNormal ("Top row", std::make_unique<TopRowScreen> (6), &o.screen, &o.screen);
    settle (*topRow);
    auto* screen = dynamic_cast<TopRowScreen*> (topRow->getWindowAction());
    ASSERT_NE (screen, nullptr);
    EXPECT_LE (screen->row.getLast()->getRight(), screen->getWidth()) << "the last of its own buttons is in view";
    EXPECT_GE (topRow->getButtonBar()->getMinimumSize().getWidth(), screen->row.getLast()->getRight());
}

TEST_F (WindowFrameworkTest, aStoredOrStartingSizeBeyondTheDisplayIsFittedToItFrameIncluded)
{
    Opener o;
    o.screen.addButton ("Zapri", WindowCommand::close);
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    auto& settings = SettingsStore::current();
    struct Case
    {
        const char* stored;
        juce::Rectangle<int> screenSize;
    };
    const Case cases[] = {
        {"", {0, 0, 800, 3000}},
        {"40 0 1000 3000", {0, 0, 800, 600}},
        {"0 0 5000 5000", {0, 0, 800, 600}},
    };
    for (auto& c : cases)
    {
        settings.setValue (SettingKey::composed ("Tall", "pos"), c.stored);
        auto screen = std::make_unique<DemoScreen> ("tall");
        screen->setSize (c.screenSize.getWidth(), c.screenSize.getHeight());
        auto* w = MostrelWindow::launchNormal ("Tall", std::move (screen), &o.screen, &o.screen);
        settle (*w);
        EXPECT_TRUE (display.contains (withFrame (*w))) << c.stored << ": " << withFrame (*w).toString();
        auto* close = w->getButton (0);
        ASSERT_NE (close, nullptr);
        EXPECT_TRUE (display.contains (close->getScreenBounds())) << c.stored << ": its buttons on the display";
        w->closeMW();
        pump();
    }
}

// A window cut to a small screen and closed as it opened keeps the size it
// asked for, so that it comes back at it on a larger screen; one the user
// gave it is kept as the user gave it. Opened again on the same screen it is
// fitted as when it first opened.
TEST_F (WindowFrameworkTest, aSizeFittedToTheDisplayIsNeverStoredAsTheUsers)
{
    Opener o;
    o.screen.addButton ("Zapri", WindowCommand::close);
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    auto& settings = SettingsStore::current();
    struct Case
    {
        const char* how;
        juce::Rectangle<int> screenSize;
        juce::Rectangle<int> userGave; ///< empty: closed as it opened
    };
    // The first within the display: a window is fitted with the frame the
    // manager gave the windows before it, as the program's own come after
    // its framed main window.
    const Case cases[] = {
        {"within the display", {0, 0, 700, 500}, {}},
        {"wider and taller than the display", {0, 0, display.getWidth() + 400, display.getHeight() + 300}, {}},
        {"taller than the display", {0, 0, 700, display.getHeight() + 50}, {}},
        {"cut, then resized by the user", {0, 0, display.getWidth() + 400, 600}, {120, 90, 640, 420}},
    };
    for (const auto& c : cases)
    {
        settings.removeValue (SettingKey::composed ("Fitted", "pos"));
        auto open = [&o, &c]
        {
            auto screen = std::make_unique<DemoScreen> ("fitted");
            screen->setSize (c.screenSize.getWidth(), c.screenSize.getHeight());
            auto* w = MostrelWindow::launchNormal ("Fitted", std::move (screen), &o.screen, &o.screen);
            settle (*w);
            return w;
        };
        auto* w = open();
        EXPECT_TRUE (display.contains (withFrame (*w))) << c.how << ": " << withFrame (*w).toString();
        const auto first = w->getBounds();
        if (!c.userGave.isEmpty())
        {
            askManagerToMoveResize (*w, c.userGave);
            settle (*w);
        }
        w->closeMW();
        pump();

        juce::StringArray stored;
        stored.addTokens (settings.getValue (SettingKey::composed ("Fitted", "pos")), false);
        stored.removeEmptyStrings();
        ASSERT_GE (stored.size(), 4) << c.how;
        const juce::Rectangle<int> size (stored[2].getIntValue(), stored[3].getIntValue());
        if (c.userGave.isEmpty())
        {
            EXPECT_GE (size.getWidth(), c.screenSize.getWidth())
                << c.how << ": stored " << stored[2] << "x" << stored[3];
            EXPECT_GE (size.getHeight(), c.screenSize.getHeight())
                << c.how << ": stored " << stored[2] << "x" << stored[3];
        }
        else
        {
            EXPECT_EQ (size, c.userGave.withZeroOrigin()) << c.how;
        }

        w = open();
        EXPECT_TRUE (display.contains (withFrame (*w))) << c.how << ", reopened: " << withFrame (*w).toString();
        EXPECT_EQ (w->getBounds().withZeroOrigin(), (c.userGave.isEmpty() ? first : c.userGave).withZeroOrigin())
            << c.how << ", reopened";
        w->closeMW();
        pump();
    }
}

TEST_F (WindowFrameworkTest, aSizeTheProgramGivesANewWindowIsKept)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* w = dynamic_cast<juce::Component*> (o.screen.openChild ("Program sized"));
    // At once, while the window manager still takes the window over.
    w->setSize (640, 480);
    settle (*w);
    EXPECT_EQ (w->getBounds().withZeroOrigin(), juce::Rectangle<int> (640, 480));
}

TEST_F (WindowFrameworkTest, aBoxStandsCentredOnTheWindowItBelongsTo)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* form = nullptr;
    auto* w = dynamic_cast<juce::Component*> (o.screen.openChild ("Box owner", &form));
    settle (*w);
    // Away from the middle of the display, where a box with no owner stands.
    w->setBounds (900, 620, 500, 300);
    settle (*w);

    // A form not yet in its window (a box from its constructor), a button
    // at the window's corner, no component at all: the box stands over the
    // window the program is at.
    DemoScreen notShown ("not shown");
    juce::TextButton corner ("Uredi");
    form->addAndMakeVisible (corner);
    corner.setBounds (0, 0, 60, 20);
    struct Case
    {
        const char* over;
        juce::Component* component;
    };
    for (auto& c : {Case{"its form", form}, Case{"a form not shown yet", &notShown},
                    Case{"a button in its corner", &corner}, Case{"nothing", nullptr}})
    {
        auto* over = c.component;
        w->toFront (true);
        eventually ([w] { return juce::TopLevelWindow::getActiveTopLevelWindow() == w; });
        DialogScript::install (nullptr);
        showMessageAsync (3, "Sporočilo", "Besedilo sporočila", over);
        DialogScript::install (&dialogs);
        juce::AlertWindow* box = nullptr;
        eventually (
            [&box]
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents() && box == nullptr; ++i)
                    box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
                return box != nullptr && box->isShowing();
            });
        ASSERT_NE (box, nullptr);
        settle (*box);
        const auto centre = box->getScreenBounds().getCentre();
        const auto wanted = w->getScreenBounds().getCentre();
        EXPECT_LE (centre.getDistanceFrom (wanted), 30) << c.over << ": box at " << box->getScreenBounds().toString();
        juce::Component::SafePointer<juce::Component> gone (box);
        box->exitModalState (0);
        eventually ([&gone] { return gone == nullptr; });
    }
}

TEST_F (WindowFrameworkTest, everyBoxMovedToTheCornerByTheManagerIsPutBackOverItsWindow)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    DemoScreen* form = nullptr;
    auto* w = dynamic_cast<juce::Component*> (o.screen.openChild ("Box keeper", &form));
    settle (*w);
    w->setBounds (900, 620, 500, 300);
    settle (*w);

    juce::StringArray values;
    struct Case
    {
        const char* kind;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"message", [form] { showMessage (3, "Sporočilo", "Besedilo", form); }},
        {"message not waited for", [form] { showMessageAsync (2, "Opozorilo", "Besedilo", form); }},
        {"yes, no or cancel", [form] { askYesNoCancel (1, "Vprašanje", "Besedilo", form); }},
        {"ok or cancel", [form] { askOkCancel ("Vprašanje", "Besedilo", form); }},
        {"texts", [&] { askForTexts (1, "Vnos", "Besedilo", {"a"}, {"A"}, values, "V redu", "Prekliči", form); }},
    };
    for (auto& c : cases)
    {
        w->toFront (true);
        eventually ([w] { return juce::TopLevelWindow::getActiveTopLevelWindow() == w; });

        // Watched from the box's own loop, as a box that waits returns only
        // once it is closed: when the manager has framed the box, it moves
        // it to the screen's corner, as a late answer on a busy machine does.
        juce::Component::SafePointer<juce::AlertWindow> box;
        std::optional<juce::Rectangle<int>> last;
        bool moved = false;
        int ticks = 0, centred = 0;
        struct Watch : juce::Timer
        {
            std::function<void()> tick;
            void timerCallback() override { tick(); }
        } watch;
        watch.tick = [&]
        {
            if (box == nullptr)
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents() && box == nullptr; ++i)
                    box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
            }
            if (box == nullptr || !box->isShowing() || box->getPeer() == nullptr)
                return;
            if (!moved)
            {
                if (!box->getPeer()->getFrameSizeIfPresent() && ++ticks < 400)
                    return;
                box->setTopLeftPosition (0, 0);
                moved = true;
                ticks = 0;
                return;
            }
            const bool over =
                box->getScreenBounds().getCentre().getDistanceFrom (w->getScreenBounds().getCentre()) <= 30;
            centred = over ? centred + 1 : 0;
            if ((centred >= 8 && !PlaceKeeper::heldPlaceOf (*box)) || ++ticks > 250)
            {
                last = box->getScreenBounds();
                watch.stopTimer();
                box->exitModalState (0);
            }
        };
        watch.startTimer (20);
        DialogScript::install (nullptr);
        c.show();
        DialogScript::install (&dialogs);
        // A box that does not wait is watched here, as long as the watch may take.
        for (int i = 0; i < 600 && !(last.has_value() && box == nullptr); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        ASSERT_TRUE (last.has_value()) << c.kind << ": no box";
        EXPECT_LE (last->getCentre().getDistanceFrom (w->getScreenBounds().getCentre()), 30)
            << c.kind << ": box at " << last->toString();
    }
}

TEST_F (WindowFrameworkTest, afterABoxTheWindowsAreStackedAgainNewestInFront)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* older = dynamic_cast<juce::Component*> (o.screen.openChild ("Older"));
    auto* newer = dynamic_cast<juce::Component*> (o.screen.openChild ("Newer"));
    pump();
    // Closing a box hands the front to whichever window the system picks.
    // (JUCE's X11 peer puts the window it is handed beneath the one it is
    // called on.)
    settle (*older);
    settle (*newer);
    older->getPeer()->toBehind (newer->getPeer());
    ASSERT_TRUE (eventually ([older] { return windowsFrontFirst().front() == older; }));

    showMessage (3, "Box", "text", newer);
    eventually ([newer] { return windowsFrontFirst().front() == newer; });
    const auto stack = windowsFrontFirst();
    ASSERT_GE (stack.size(), 2u);
    EXPECT_EQ (stack[0], newer);
    EXPECT_EQ (stack[1], older);
}

//==============================================================================
namespace
{
    // An opener that closes the child in its callback and lets the message
    // loop run, as one that shows a message box does: the window manager
    // deletes the child inside that loop.
    struct ClosingOpener : juce::Component, MostrelWindowSetup
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++heard;
            if (auto* child = childWindow.get())
                child->closeMW();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        MostrelWindow* open (std::initializer_list<int> commands)
        {
            clearButtons();
            for (int command : commands)
                addButton ("b" + juce::String (command), command);
            auto* w = MostrelWindow::launchNormal ("Child", std::make_unique<DemoScreen> ("child"), this, this);
            childWindow = w;
            return w;
        }

        int heard = 0;
    };
} // namespace

TEST_F (WindowFrameworkTest, aWindowDeletedWhileItTellsItsOpenerIsNotTouchedAfterwards)
{
    struct Case
    {
        const char* how;
        std::initializer_list<int> commands;
        int command; ///< clicked; -1 for the close box
    };
    const Case cases[] = {
        {"close box without Cancel", {1}, -1},
        {"OK clicked", {0, 1}, 1},
        {"Cancel clicked", {0, 1}, 0},
    };

    for (auto& c : cases)
    {
        ClosingOpener opener;
        auto* w = opener.open (c.commands);
        juce::Component::SafePointer<juce::Component> window (w);

        if (c.command < 0)
            w->closeButtonPressed();
        else
            click (w, c.command);

        EXPECT_EQ (opener.heard, 1) << c.how;
        EXPECT_EQ (window, nullptr) << c.how << ": deleted inside the opener's loop";
        pump();
        EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0) << c.how;
    }
}

TEST_F (WindowFrameworkTest, aWindowThatOutlivesItsOpenerReportsToNobody)
{
    auto opener = std::make_unique<DemoScreen> ("opener");
    opener->addButton ("OK", WindowCommand::ok);
    auto* w = opener->openChild ("Orphan");
    juce::WeakReference<MWindow> child (w);

    opener.reset();
    ASSERT_NE (child.get(), nullptr) << "the child stays open";

    w->setExitValue (1);
    w->notifyListener();
    click (w, 1);
    pump();
    EXPECT_EQ (child.get(), nullptr);
    EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0);
}

// A modal window stands over the screen that opened it and takes every key
// and click of the program: without that screen nobody can answer it, and a
// print dialog's screen is the one it prints. However the screen goes, its
// modal window goes with it; a normal one may outlive it (above).
TEST_F (WindowFrameworkTest, aModalWindowClosesWithTheScreenThatOpenedIt)
{
    enum class Way
    {
        screenOutsideAWindowDeleted,
        screensWindowFinishedByTheManager
    };
    for (auto way : {Way::screenOutsideAWindowDeleted, Way::screensWindowFinishedByTheManager})
    {
        SCOPED_TRACE ((int) way);
        std::unique_ptr<DemoScreen> loose;
        DemoScreen* screen = nullptr;
        juce::Component::SafePointer<juce::Component> screenWindow;
        if (way == Way::screenOutsideAWindowDeleted)
            screen = (loose = std::make_unique<DemoScreen> ("screen")).get();
        else
        {
            Opener o;
            o.screen.addButton ("OK", WindowCommand::ok);
            screenWindow = o.screen.openChild ("Screen", &screen);
        }
        juce::Component::SafePointer<juce::Component> dialog (
            dynamic_cast<juce::Component*> (screen->launchPrintDialog (screen, 15, "demo")));
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (dialog->isCurrentlyModal());

        if (way == Way::screenOutsideAWindowDeleted)
            loose.reset();
        else
            MWManager::getInstance()->finishWindow (screenWindow.getComponent(), 0);
        pump();

        EXPECT_EQ (screenWindow, nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (dialog, nullptr) << "the print dialog outlived its screen";
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pump();
    }
}

TEST_F (WindowFrameworkTest, aWindowDeletedFromOutsideIsDeletedOnce)
{
    enum class Way
    {
        deletedDirectly,
        finishedByTheManager,
        closedWithItsParent,
        modalDeletedDirectly
    };

    for (auto way :
         {Way::deletedDirectly, Way::finishedByTheManager, Way::closedWithItsParent, Way::modalDeletedDirectly})
    {
        Opener o;
        o.screen.addButton ("OK", WindowCommand::ok);
        DemoScreen* parentScreen = nullptr;
        auto* parentWindow = o.screen.openChild ("Parent", &parentScreen);
        parentScreen->addButton ("OK", WindowCommand::ok);

        MWindow* w = nullptr;
        if (way == Way::modalDeletedDirectly)
            w = MostrelWindow::launchModal ("Modal", std::make_unique<DemoScreen> ("modal"), parentScreen,
                                            parentScreen);
        else
            w = parentScreen->openChild ("Child");
        juce::Component::SafePointer<juce::Component> child (dynamic_cast<juce::Component*> (w));

        switch (way)
        {
            case Way::deletedDirectly:
            case Way::modalDeletedDirectly:
                delete child.getComponent();
                break;
            case Way::finishedByTheManager:
                MWManager::getInstance()->finishWindow (child.getComponent(), 5);
                break;
            case Way::closedWithItsParent:
                parentWindow->closeMW();
                break;
        }
        pump();

        EXPECT_EQ (child, nullptr) << (int) way;
        if (way == Way::finishedByTheManager)
        {
            EXPECT_TRUE (log.contains ("here:5"));
        }
        if (way != Way::closedWithItsParent)
        {
            EXPECT_EQ (parentScreen->childWindow.get(), nullptr) << (int) way;
            parentWindow->closeMW();
            pump();
        }
        EXPECT_EQ (MWManager::getInstance()->getNumActiveWindows(), 0) << (int) way;
    }
}

// The manager's close message (the frame's close box, Alt+F4) while a box
// of a form is up, to the form or to the window that opened it: the box comes
// to the front and nothing closes; once the box is answered by a click, the
// close goes on as asked, the opener's taking the form with it.
TEST_F (WindowFrameworkTest, aCloseAskedWhileABoxIsUpBringsTheBoxForwardAndWaitsForItsAnswer)
{
    juce::StringArray values;
    struct Case
    {
        const char* kind;
        std::function<void (juce::Component*)> show;
    };
    const Case cases[] = {
        {"message", [] (juce::Component* form) { showMessage (3, "Sporočilo", "Besedilo", form); }},
        {"yes, no or cancel", [] (juce::Component* form) { askYesNoCancel (1, "Vprašanje", "Besedilo", form); }},
        {"ok or cancel", [] (juce::Component* form) { askOkCancel ("Vprašanje", "Besedilo", form); }},
        {"texts", [&values] (juce::Component* form)
         { askForTexts (1, "Vnos", "Besedilo", {"a"}, {"A"}, values, "V redu", "Prekliči", form); }},
    };
    for (const bool closeTheOpener : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.kind) + (closeTheOpener ? ", the opener closed" : ", the form closed"));
            log.clear();
            Opener o;
            DemoScreen* outer = nullptr;
            juce::Component::SafePointer<juce::Component> outerWindow (o.screen.openChild ("Nadrejeno", &outer));
            DemoScreen* form = nullptr;
            juce::Component::SafePointer<juce::Component> formWindow (outer->openChild ("Obrazec", &form));
            settle (*formWindow);
            auto target = closeTheOpener ? outerWindow : formWindow;

            juce::Component::SafePointer<juce::AlertWindow> box;
            bool targetLivedUnderTheBox = false, closeWasHeld = false, boxInFront = false, answered = false;
            int step = 0, ticks = 0, allTicks = 0, clicks = 0;
            struct Watch : juce::Timer
            {
                std::function<void()> tick;
                void timerCallback() override { tick(); }
            } watch;
            watch.tick = [&]
            {
                ++ticks;
                if (box == nullptr)
                    box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents() && box == nullptr; ++i)
                    if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
                        alert != nullptr && alert->isCurrentlyModal (false))
                        box = alert;
                if (box == nullptr || !box->isShowing() || box->getPeer() == nullptr)
                    return;
                if (++allTicks > 1000)
                {
                    // Never left waiting on a box that took no click.
                    watch.stopTimer();
                    box->exitModalState (0);
                    return;
                }
                if (step == 0 && (box->getPeer()->getFrameSizeIfPresent() || ticks > 200))
                {
                    if (target != nullptr)
                    {
                        askManagerToClose (*target);
                        step = 1;
                        ticks = 0;
                    }
                }
                else if (step == 1 && (log.contains ("closes once its box is answered") || ticks > 150))
                {
                    targetLivedUnderTheBox = target != nullptr && formWindow != nullptr;
                    closeWasHeld = log.contains ("closes once its box is answered");
                    step = 2;
                    ticks = 0;
                }
                else if (step == 2 && ticks > 25)
                {
                    if (clicks == 0)
                    {
                        const auto stack = windowsFrontFirst();
                        boxInFront = !stack.empty() && stack.front() == box.getComponent();
                    }
                    // Clicked again while it stays up: on a busy machine a
                    // click may come before the box takes it.
                    for (auto* child : box->getChildren())
                        if (auto* button = dynamic_cast<juce::TextButton*> (child))
                        {
                            clickWithPointer (*button);
                            ++clicks;
                            answered = true;
                            break;
                        }
                    ticks = 0;
                }
            };
            watch.startTimer (20);
            DialogScript::install (nullptr);
            c.show (form);
            DialogScript::install (&dialogs);
            watch.stopTimer();

            EXPECT_TRUE (answered) << "the box was not answered by its button";
            EXPECT_TRUE (targetLivedUnderTheBox) << "a window went while the box was up";
            EXPECT_TRUE (closeWasHeld);
            EXPECT_TRUE (boxInFront) << "the box is not in front";
            for (int i = 0; i < 200 && (target != nullptr || (closeTheOpener && formWindow != nullptr)); ++i)
                pump (20);
            EXPECT_EQ (target, nullptr) << "the close asked was not carried out";
            EXPECT_EQ (formWindow, nullptr);
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "a box is left behind";
            if (outerWindow != nullptr)
                if (auto* mw = dynamic_cast<MostrelWindow*> (outerWindow.getComponent()))
                    mw->closeMW();
            for (int i = 0; i < 100 && outerWindow != nullptr; ++i)
                pump (20);
        }
}

// A window deleted while its box is up by anything but a close of its frame
// (which waits for the box): the box answers as refused, so that the code
// that asked stores nothing and leaves the window alone.
TEST_F (WindowFrameworkTest, aBoxWhoseComponentIsDeletedWhileItIsUpAnswersAsRefused)
{
    juce::StringArray values;
    struct Case
    {
        const char* kind;
        std::function<int (juce::Component*)> ask; ///< 1 when the box was taken as accepted
    };
    const Case cases[] = {
        {"message", [] (juce::Component* form) { return showMessage (3, "Sporočilo", "Besedilo", form) ? 1 : 0; }},
        {"yes, no or cancel", [] (juce::Component* form) { return askYesNoCancel (1, "Vprašanje", "B", form); }},
        {"ok or cancel", [] (juce::Component* form) { return askOkCancel ("Vprašanje", "B", form) ? 1 : 0; }},
        {"texts", [&values] (juce::Component* form)
         { return askForTexts (1, "Vnos", "B", {"a"}, {"A"}, values, "V redu", "Prekliči", form); }},
        {"file",
         [] (juce::Component* form) { return chooseFileToOpen ("Datoteka", {}, "*", form) != juce::File() ? 1 : 0; }},
        {"files", [] (juce::Component* form) { return chooseFilesToOpen ("Datoteke", {}, form).isEmpty() ? 0 : 1; }},
    };
    const auto chosen = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("izpisek.xml");
    for (const bool deleted : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.kind) + (deleted ? ", deleted" : ", kept"));
            auto form = std::make_unique<juce::Component> ("Obrazec");
            values = {"staro"};
            const juce::String kind (c.kind);
            if (kind == "file")
                dialogs.thenChoose (chosen);
            else if (kind == "files")
                dialogs.thenChooseFiles ({chosen});
            else if (kind != "message")
                dialogs.thenEnter ({"novo"});
            dialogs.whileShown (
                [&form, deleted] (const ScriptedDialogs::Shown&)
                {
                    if (deleted)
                        form.reset();
                });
            EXPECT_EQ (c.ask (form.get()), deleted ? 0 : 1);
            EXPECT_EQ (values[0], deleted || kind != "texts" ? "staro" : "novo")
                << "texts typed are handed over only while their window is there";
            dialogs.whileShown ({});
        }
    // A box about no window answers as it was answered.
    dialogs.thenAnswer (1);
    EXPECT_EQ (askYesNoCancel (1, "Vprašanje", "B"), 1);
}

// The front keeper asks again when the manager left its window under another
// one (the form a combobox's pop-up handed the keyboard back to): the picker
// comes on top and every other window keeps its place beneath it, its form
// directly beneath (openbox sent the form to the bottom).
TEST_F (WindowFrameworkTest, aPickerTheKeeperRaisesAgainKeepsItsFormDirectlyBeneathIt)
{
    Opener o;
    o.screen.addButton ("OK", WindowCommand::ok);
    auto* mainWindow = dynamic_cast<juce::Component*> (o.screen.openChild ("Glavno okno"));
    settle (*mainWindow);
    DemoScreen* form = nullptr;
    auto* formWindow = dynamic_cast<juce::Component*> (o.screen.openChild ("Nova serija", &form));
    settle (*formWindow);
    form->addButton ("Select", WindowCommand::select);
    auto* picker = dynamic_cast<juce::Component*> (form->openChild ("Steklenica"));
    settle (*picker);
    ASSERT_EQ (windowsFrontFirst(), (std::vector<juce::Component*>{picker, formWindow, mainWindow}));

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        // The form taken to the front by the manager, as after its pop-up.
        DesktopStacking::askToActivate (*formWindow, {});
        eventually ([formWindow] { return windowsFrontFirst().front() == formWindow; });
        ASSERT_EQ (windowsFrontFirst().front(), formWindow);

        // What the keeper asks when it finds its window under the form.
        DesktopStacking::askToActivate (*picker, {formWindow});
        eventually ([picker] { return windowsFrontFirst().front() == picker; });
        pump (300);
        EXPECT_EQ (windowsFrontFirst(), (std::vector<juce::Component*>{picker, formWindow, mainWindow}));
    }
}
