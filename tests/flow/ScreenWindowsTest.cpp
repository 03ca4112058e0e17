#include "tests/flow/ScreenWindows.h"

#include "tests/flow/FormRows.h"

#include "app/AppSettingKeys.h"
#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "app/MostrelTabbedComponent.h"
#include "app/PropertiesMostrel.h"
#include "cellar/operations/Trgatev.h"
#include "records/ValUnitPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "data/system/MostrelPaths.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/ui/ManagerRequests.h"
#include "tests/ui/WindowStack.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/MWManager.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/WindowCommand.h"
#include "ui/windows/PlaceKeeper.h"
#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

#include <cstdlib>
#include <functional>
#include <map>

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

// The main window started with the place and size the user left it at on
// a large screen: cut to the work area only as far as it must be, kept
// where it was when it lies whole there, its buttons in reach; the size
// and place the program fitted it to are not stored as the user's.
TEST_F (ScreenWindows, theMainWindowStartsWholeInTheWorkAreaWithThePlaceOfALargerScreen)
{
    standStill (mainWindow.getComponent());
    const auto display = year::displayArea();
    auto& settings = SettingsStore::current();
    // The frame's corner and the inside's size, as on a 1920x1080 screen.
    const juce::Rectangle<int> left (40, 20, 1800, 1000);
    // With the frame of the last start, and as the first start of a
    // program that has not stored one.
    for (const bool frameStored : {true, false})
    {
        SCOPED_TRACE (frameStored ? "frame stored" : "no frame stored");
        settings.setValue (AppSettingKeys::windowX, left.getX());
        settings.setValue (AppSettingKeys::windowY, left.getY());
        settings.setValue (AppSettingKeys::windowWidth, left.getWidth());
        settings.setValue (AppSettingKeys::windowHeight, left.getHeight());
        if (!frameStored)
            settings.removeValue (AppSettingKeys::windowFrame);
        {
            MostrelApplication::MainWindow started ("Mostrel");
            standStill (&started);
            const auto frame = managerFrameOf (started);
            const auto outside = frame.addedTo (started.getBounds());
            EXPECT_TRUE (display.contains (outside)) << outside.toString() << " in " << display.toString();
            const auto room = frame.subtractedFrom (display);
            EXPECT_EQ (started.getWidth(), juce::jmin (left.getWidth(), room.getWidth()));
            EXPECT_EQ (started.getHeight(), juce::jmin (left.getHeight(), room.getHeight()));
            if (display.contains (frame.addedTo (left.withZeroOrigin()).withPosition (left.getPosition())))
            {
                EXPECT_EQ (outside.getPosition(), left.getPosition()) << "where it was left";
            }
            auto* content = started.getMainContent();
            ASSERT_NE (content, nullptr);
            content->closeIntroScreen();
            for (int i = 0; i < content->getNumButtons(); ++i)
                EXPECT_TRUE (display.contains (content->getButton (i)->getScreenBounds()))
                    << content->getButton (i)->getButtonText();
            auto tabs = content->getTabbedArea()->getScreenBounds();
            EXPECT_TRUE (display.contains (tabs.removeFromTop (content->getTabbedArea()->getTabBarDepth())));
        }
        pump (100);
        EXPECT_EQ (settings.getIntValue (AppSettingKeys::windowWidth), left.getWidth()) << "the size the user gave";
        EXPECT_EQ (settings.getIntValue (AppSettingKeys::windowHeight), left.getHeight());
        EXPECT_EQ (settings.getIntValue (AppSettingKeys::windowX), left.getX());
        EXPECT_EQ (settings.getIntValue (AppSettingKeys::windowY), left.getY());
    }
}

// A screen left large on a large screen and opened on this one: whole in
// the work area, and closed as it opened it keeps the place and size the
// user gave it, so that it comes back so on the large screen.
TEST_F (ScreenWindows, aPlaceFittedToTheScreenIsNotStoredAsTheUsers)
{
    for (int i = 0; i < main->getNumButtons(); ++i)
    {
        SCOPED_TRACE (main->getButton (i)->getButtonText());
        auto* window = openScreen (i);
        ASSERT_NE (window, nullptr);
        const auto key = MostrelWindow::positionKey (window->getTitle());
        window->closeMW();
        pump (100);

        const juce::String left ("40 30 1800 1000");
        SettingsStore::current().setValue (key, left);
        window = openScreen (i);
        ASSERT_NE (window, nullptr);
        const auto outside = managerFrameOf (*window).addedTo (window->getBounds());
        EXPECT_TRUE (year::displayArea().contains (outside)) << outside.toString();
        window->closeMW();
        pump (100);
        EXPECT_TRUE (SettingsStore::current().getValue (key).startsWith (left + " "))
            << SettingsStore::current().getValue (key);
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

namespace
{
    /** Says Yes to every question, as a user who closes a window means it. */
    struct YesToAll : DialogScript
    {
        YesToAll() : previous (DialogScript::getInstalled()) { DialogScript::install (this); }
        ~YesToAll() override { DialogScript::install (previous); }
        int answer (Kind, int, const juce::String&, const juce::String&) override { return 1; }
        juce::File chooseFile (Kind, const juce::String&, const juce::File&) override { return {}; }
        DialogScript* const previous;
    };

    /** Every picker row inside a component, depth first. */
    void pickerRowsOf (juce::Component& c, juce::Array<juce::Component*>& rows)
    {
        for (auto* child : c.getChildren())
        {
            if (dynamic_cast<PickerRow*> (child) != nullptr && child->isShowing() && child->isEnabled())
                rows.add (child);
            pickerRowsOf (*child, rows);
        }
    }

    /** What the row's button says: the list it opens, where many rows share a label. */
    juce::String buttonTextOf (juce::Component& row)
    {
        if (auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (&row))
            return button->getButtonText();
        return row.getName();
    }

    void clickRow (juce::Component& row)
    {
        if (auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (&row))
            button->buttonClicked();
        else if (auto* value = dynamic_cast<ValButtonPropertyComponent*> (&row))
            value->buttonClicked();
    }

    /** Opens the picker of a screen's r-th picker row, when that is still the
        row of that name; the picker's window, or null. */
    MWindow* openPickerRow (juce::Component& screen, int r, const juce::String& rowName)
    {
        juce::Array<juce::Component*> found;
        pickerRowsOf (screen, found);
        auto* row = found[r];
        if (row == nullptr || row->getName() != rowName)
            return nullptr;
        clickRow (*row);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        return dynamic_cast<PickerRow*> (row)->childWindow.get();
    }

    /** The button that closes a window from its bar: Close or Cancel, else
        Cancel with its question. */
    juce::Button* ownCloseButton (MostrelWindow& window)
    {
        auto* bar = window.getButtonBar();
        for (int command : {0, 2})
            for (int i = 0; bar != nullptr && i < bar->getNumButtons(); ++i)
                if (auto* b = bar->getButton (i); b != nullptr && b->getCommandID() == command && b->isVisible())
                    return b;
        return nullptr;
    }
} // namespace

// Every screen of the main window and every list its settings page opens,
// every picker of their forms and the form a list opens with Insert, and
// their pickers: each opened and closed with its own button, opened again
// and closed with the frame's close box, moved and resized by the window
// manager (whole on the display), and opened after each of these and after
// a restart of the program. Each opening is whole on the display, frame
// included, and where the window was left. The Insert of Kleti and of the
// bottle models opens no window of its own.
TEST_F (ScreenWindows, everyWindowAndPickerComesBackWholeWhereItWasLeft)
{
    if (std::getenv ("MOSTREL_SKIP_WINDOW_WALK") != nullptr)
        GTEST_SKIP() << "the walk runs on the smaller screens";
    struct Walked
    {
        juce::String name;
        int parent;                                          ///< the entry whose window opens this one; -1: main
        std::function<MWindow*(MostrelWindow& opener)> open; ///< opens it from its opener's window
        juce::WeakReference<MWindow> window;
        juce::String place; ///< what its place is kept under: windows of one title share it
    };
    std::vector<Walked> walk;
    std::map<juce::String, juce::Rectangle<int>> left; ///< where the window of each place was left last
    juce::StringArray notOpened;
    YesToAll yes;
    // A warehouse to show, so that Zaloge adds an article in a window of its own.
    db->exec ("INSERT INTO skladisce(ime,konsig,active) VALUES('Glavno',1,1)");
    auto* manager = MWManager::getInstance();
    const auto display = year::displayArea();

    // The newest window of the program, when an action opened one.
    const auto newWindowAfter = [manager] (const std::function<void()>& action) -> MWindow*
    {
        auto* before = manager->getActiveWindow (0);
        action();
        pump (100);
        auto* now = manager->getActiveWindow (0);
        return now != before ? dynamic_cast<MWindow*> (now) : nullptr;
    };

    std::function<MostrelWindow*(size_t)> ensureOpen = [&] (size_t n) -> MostrelWindow*
    {
        auto& entry = walk[n];
        if (auto* open = dynamic_cast<MostrelWindow*> (entry.window.get()))
            return open;
        MostrelWindow* opener = entry.parent < 0 ? nullptr : ensureOpen ((size_t) entry.parent);
        if (entry.parent >= 0 && opener == nullptr)
            return nullptr;
        entry.window = entry.open (*opener);
        auto* window = dynamic_cast<MostrelWindow*> (entry.window.get());
        standStill (window);
        // A picker in front of its form, a form in front of its list.
        if (window != nullptr)
        {
            EXPECT_EQ (windowsFrontFirst().front(), window) << entry.name << " opens behind another window";
        }
        return window;
    };

    // What opens inside a window seen for the first time: its pickers, and
    // the form of its Insert.
    const auto discover = [&] (size_t n, MostrelWindow& window)
    {
        auto* screen = window.getWindowAction() != nullptr ? window.getWindowAction()->getComponent() : nullptr;
        if (screen == nullptr)
            return;
        juce::Array<juce::Component*> rows;
        pickerRowsOf (*screen, rows);
        for (int r = 0; r < rows.size(); ++r)
        {
            const auto rowName = rows[r]->getName();
            walk.push_back ({walk[n].name + " > " + rowName, (int) n, [rowName, r] (MostrelWindow& opener) -> MWindow* {
                                 return openPickerRow (*opener.getWindowAction()->getComponent(), r, rowName);
                             }});
        }
        // The Insert of the main window's lists ("Dodaj artikel" of Zaloge)
        // and of the pickers their forms open (a new batch).
        const bool listOfMain = walk[n].parent < 0;
        const bool pickerOfMain =
            !listOfMain && walk[(size_t) walk[n].parent].parent < 0 && !walk[n].name.endsWith ("> Insert");
        if ((listOfMain || pickerOfMain) && window.hasButton (WindowCommand::insert))
            walk.push_back ({walk[n].name + " > Insert", (int) n, [&newWindowAfter] (MostrelWindow& opener) {
                                 return newWindowAfter ([&opener]
                                                        { year::clickCommand (opener, WindowCommand::insert); });
                             }});
    };

    for (int i = 0; i < main->getNumButtons(); ++i)
        walk.push_back ({main->getButton (i)->getButtonText(), -1,
                         [this, i] (MostrelWindow&) -> MWindow*
                         {
                             // The main window opens one of its screens at a time.
                             main->closeAllChildWindows();
                             pump (100);
                             main->buttonClicked (main->getButton (i));
                             pump (100);
                             return main->getOpenWindow (i);
                         }});

    // The code lists and the other lists the settings page opens.
    if (auto* page = showSettings())
    {
        juce::Array<juce::Component*> rows;
        pickerRowsOf (*page, rows);
        for (int r = 0; r < rows.size(); ++r)
            walk.push_back ({"Nastavitve > " + buttonTextOf (*rows[r]), -1,
                             [this, r, rowName = rows[r]->getName()] (MostrelWindow&) -> MWindow*
                             {
                                 main->closeAllChildWindows();
                                 pump (100);
                                 auto* shown = showSettings();
                                 return shown != nullptr ? openPickerRow (*shown, r, rowName) : nullptr;
                             }});
    }

    const auto expectWholeAt = [&display] (MostrelWindow& window, juce::Rectangle<int> place, const juce::String& when)
    {
        const auto frame = managerFrameOf (window);
        const auto outside = frame.addedTo (window.getBounds());
        EXPECT_TRUE (display.contains (outside)) << when << ": " << outside.toString();
        if (!place.isEmpty())
        {
            EXPECT_LE (window.getPosition().getDistanceFrom (place.getPosition()), frame.getLeft())
                << when << ": at " << window.getBounds().toString() << ", left at " << place.toString();
            EXPECT_EQ (window.getBounds().withZeroOrigin(), place.withZeroOrigin())
                << when << ": at " << window.getBounds().toString() << ", left at " << place.toString();
        }
    };

    const auto closeAndWait = [] (MostrelWindow& window, bool closeBox)
    {
        juce::Component::SafePointer<juce::Component> gone (&window);
        if (closeBox)
            askManagerToClose (window);
        else if (auto* own = ownCloseButton (window))
            window.getButtonBar()->buttonClicked (own);
        else
            ADD_FAILURE() << window.getName() << " has no button that closes it";
        for (int turns = 0; gone != nullptr && turns < 100; ++turns)
            pump (20);
        EXPECT_EQ (gone, nullptr) << (closeBox ? " stays open after its close box" : " stays open");
    };

    // Opened twice, closed with its own button and with the close box, then
    // moved and resized by the manager and closed.
    for (size_t n = 0; n < walk.size(); ++n)
    {
        SCOPED_TRACE (walk[n].name);
        auto* window = ensureOpen (n);
        if (window == nullptr)
        {
            notOpened.add (walk[n].name);
            continue;
        }
        discover (n, *window);
        expectWholeAt (*window, {}, "first opening");
        const auto first = window->getBounds();
        closeAndWait (*window, false);

        window = ensureOpen (n);
        ASSERT_NE (window, nullptr);
        expectWholeAt (*window, first, "second opening");
        closeAndWait (*window, true);

        window = ensureOpen (n);
        ASSERT_NE (window, nullptr);
        expectWholeAt (*window, first, "after the close box");
        const auto minimum = window->getButtonBar()->getMinimumSize();
        const auto moved = juce::Rectangle<int> (juce::jmax (minimum.getWidth(), window->getWidth() * 4 / 5),
                                                 juce::jmax (minimum.getHeight(), window->getHeight() * 4 / 5))
                               .withPosition (display.getX() + 40 + 7 * (int) n, display.getY() + 60 + 5 * (int) n)
                               .constrainedWithin (managerFrameOf (*window).subtractedFrom (display));
        askManagerToMoveResize (*window, moved);
        standStill (window);
        EXPECT_EQ (window->getBounds(), moved) << "as the manager put it";
        walk[n].place = window->getTitle() + (window->hasButton (WindowCommand::select) ? " (picker)" : "");
        left[walk[n].place] = window->getBounds();
        closeAndWait (*window, false);
    }

    // Where the manager put each, when opened again and after a restart.
    for (int restarted = 0; restarted < 2; ++restarted)
    {
        if (restarted == 1)
        {
            main->closeAllChildWindows();
            pump (200);
            SettingsStore::current().saveIfNeeded();
            SettingsStore::install (nullptr);
            SettingsStore::install (std::make_unique<SettingsStore> (MostrelPaths::settingsFile()));
        }
        for (size_t n = 0; n < walk.size(); ++n)
        {
            if (walk[n].place.isEmpty())
                continue;
            SCOPED_TRACE (walk[n].name);
            auto* window = ensureOpen (n);
            ASSERT_NE (window, nullptr);
            expectWholeAt (*window, left[walk[n].place],
                           restarted == 1 ? "after a restart" : "reopened after the move");
            closeAndWait (*window, false);
        }
    }

    juce::StringArray walked;
    for (auto& entry : walk)
        if (entry.place.isNotEmpty())
            walked.add (entry.name);
    std::cout << "walked " << walked.size() << ": " << walked.joinIntoString ("; ") << "\n";
    std::cout << "not opened " << notOpened.size() << ": " << notOpened.joinIntoString ("; ") << "\n";
    EXPECT_GE (walked.size(), main->getNumButtons());
}

// Every form a screen of the main window opens, walked as a user who types
// and goes straight for the button: each row a user can type into is given
// the texts it refuses with key events, and the form's OK or Save is clicked
// with the pointer. Each time the window stays open, one box names the row
// and the text, and no table gains or loses a row. A screen that opens a form
// and is missing from the walk's list fails it, as does a listed one whose
// rows were not walked.
TEST_F (ScreenWindows, everyFormRefusesWhatARowRefusesAtOkAndStoresNothing)
{
    const juce::StringArray walkedForms = {"Trgatev", "Pretok", "Opravilo", "Steklenice", "Blagajna"};
    juce::StringArray formsSeen;
    // A print dialog ("Natisni") an earlier test of this program left modal
    // would take every key and click of this walk.
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
    // Each form opens where a new one does, whatever the walks before left.
    for (const auto& screen : MainContentComponent::getScreenButtons())
        SettingsStore::current().removeValue (MostrelWindow::positionKey (juce::translate (screen.title)));
    for (int i = 0; i < main->getNumButtons(); ++i)
    {
        const auto caption = main->getButton (i)->getButtonText();
        SCOPED_TRACE (caption);
        juce::Component::SafePointer<MostrelWindow> window (openScreen (i));
        ASSERT_NE (window, nullptr);
        auto* form = window->getWindowAction()->getComponent();
        auto* ok = barButton (*window, WindowCommand::ok);
        if (ok == nullptr)
            ok = barButton (*window, WindowCommand::save);
        const auto rows = form != nullptr ? FormRows::typedRowsOf (*form) : std::vector<FormRows::TypedRow>();
        if (rows.empty() || ok == nullptr)
        {
            window->closeMW();
            pump (100);
            continue;
        }
        formsSeen.add (caption);

        for (const auto& r : rows)
            for (const auto& typed : r.refused)
            {
                SCOPED_TRACE (r.row->getName() + " typed \"" + typed + "\"");
                const auto before = FormRows::rowCounts (*db);
                // A user scrolls the row into view before clicking into it.
                if (auto* view = r.row->findParentComponentOfClass<juce::Viewport>())
                    if (auto* content = view->getViewedComponent())
                    {
                        view->setViewPosition (0, content->getLocalPoint (r.row, juce::Point<int>()).y);
                        pump (20);
                    }
                if (r.keys != r.row)
                {
                    ASSERT_TRUE (focusOn (*r.keys));
                    pressKeys (*r.keys, typed);
                    ASSERT_EQ (dynamic_cast<CalendarButtonPropertyComponent*> (r.row)->getTypedText(), typed)
                        << "the keys reach the date row";
                }
                else
                    ASSERT_TRUE (typeKeysInto (*r.keys, typed));
                const auto boxes = dialogs.getShown().size();
                clickWithPointer (*ok);
                pump (50);

                ASSERT_NE (window, nullptr) << "the window stays open";
                EXPECT_EQ (FormRows::rowCounts (*db), before);
                juce::StringArray shown;
                for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                    shown.add (dialogs.getShown()[b].text);
                ASSERT_EQ (dialogs.getShown().size(), boxes + 1) << "one box: " << shown.joinIntoString (" | ");
                const auto& text = dialogs.getShown().back().text;
                EXPECT_TRUE (text.startsWith (r.row->getName() + ": ")) << text;
                EXPECT_TRUE (text.contains ("\"" + typed.trim() + "\"")) << text;

                // The user gives up on the row the focus went back to.
                for (auto* label : rowsOf<juce::Label> (*form))
                    label->hideEditor (true);
                pump (20);
            }
        window->closeMW();
        pump (100);
    }
    EXPECT_EQ (formsSeen.joinIntoString (", "), walkedForms.joinIntoString (", "))
        << "every form is walked, and only forms";
}
