#include "tests/flow/ScreenWindows.h"

#include "tests/flow/ScreenWalk.h"
#include "tests/support/FormRows.h"
#include "tests/support/StoredRows.h"

#include "app/AppSettingKeys.h"
#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "app/MostrelTabbedComponent.h"
#include "app/PropertiesMostrel.h"
#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/Steklenice.h"
#include "cellar/treatments/TreatmentKind.h"
#include "cellar/treatments/sredstvo.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/PartnerSettingKeys.h"
#include "records/ValUnitPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "data/system/MostrelPaths.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/TestCellar.h"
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
    // With the frame of the last start, as the first start of a program
    // that has not stored one, and with the frame another window manager
    // wore, a pixel thinner on each side.
    const auto own = managerFrameOf (*mainWindow);
    const auto another =
        juce::String (juce::jmax (0, own.getTop() - 1)) + " " + juce::String (juce::jmax (0, own.getLeft() - 1)) + " "
        + juce::String (juce::jmax (0, own.getBottom() - 1)) + " " + juce::String (juce::jmax (0, own.getRight() - 1));
    for (const auto* stored : {"its own frame", "no frame", "another manager's frame"})
    {
        SCOPED_TRACE (stored);
        settings.setValue (AppSettingKeys::windowX, left.getX());
        settings.setValue (AppSettingKeys::windowY, left.getY());
        settings.setValue (AppSettingKeys::windowWidth, left.getWidth());
        settings.setValue (AppSettingKeys::windowHeight, left.getHeight());
        if (juce::String (stored) == "no frame")
            settings.removeValue (AppSettingKeys::windowFrame);
        else if (juce::String (stored) == "another manager's frame")
            settings.setValue (AppSettingKeys::windowFrame, another);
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
    // A warehouse to show, so that Zaloge adds an article in a window of its own.
    db->exec ("INSERT INTO skladisce(ime,konsig,active) VALUES('Glavno',1,1)");
    ScreenWalk walk (*main);
    /// What each entry's place is kept under: windows of one title share it.
    std::map<juce::String, juce::String> places;
    std::map<juce::String, juce::Rectangle<int>> left; ///< where the window of each place was left last
    YesToAll yes;
    const auto display = year::displayArea();
    // A picker in front of its form, a form in front of its list.
    walk.onOpened = [] (ScreenWalk::Entry& entry, MostrelWindow& window)
    { EXPECT_EQ (windowsFrontFirst().front(), &window) << entry.name << " opens behind another window"; };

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
        else if (auto* own = ScreenWalk::ownCloseButton (window))
            window.getButtonBar()->buttonClicked (own);
        else
            ADD_FAILURE() << window.getName() << " has no button that closes it";
        for (int turns = 0; gone != nullptr && turns < 100; ++turns)
            pump (20);
        EXPECT_EQ (gone, nullptr) << (closeBox ? " stays open after its close box" : " stays open");
    };

    // Opened twice, closed with its own button and with the close box, then
    // moved and resized by the manager and closed.
    const auto notOpened = walk.walk (
        [&] (size_t n, MostrelWindow& opened)
        {
            SCOPED_TRACE (walk.entries[n].name);
            auto* window = &opened;
            expectWholeAt (*window, {}, "first opening");
            const auto first = window->getBounds();
            closeAndWait (*window, false);

            window = walk.ensureOpen (n);
            ASSERT_NE (window, nullptr);
            expectWholeAt (*window, first, "second opening");
            closeAndWait (*window, true);

            window = walk.ensureOpen (n);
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
            const auto place = window->getTitle() + (window->hasButton (WindowCommand::select) ? " (picker)" : "");
            places[walk.entries[n].name] = place;
            left[place] = window->getBounds();
            closeAndWait (*window, false);
        });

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
        for (size_t n = 0; n < walk.entries.size(); ++n)
        {
            const auto place = places.find (walk.entries[n].name);
            if (place == places.end())
                continue;
            SCOPED_TRACE (walk.entries[n].name);
            auto* window = walk.ensureOpen (n);
            ASSERT_NE (window, nullptr);
            expectWholeAt (*window, left[place->second],
                           restarted == 1 ? "after a restart" : "reopened after the move");
            closeAndWait (*window, false);
        }
    }

    juce::StringArray walked;
    for (auto& entry : walk.entries)
        if (places.count (entry.name) != 0)
            walked.add (entry.name);
    std::cout << "walked " << walked.size() << ": " << walked.joinIntoString ("; ") << "\n";
    std::cout << "not opened " << notOpened.size() << ": " << notOpened.joinIntoString ("; ") << "\n";
    EXPECT_GE (walked.size(), main->getNumButtons());
}

// Every screen of the main window and every list of the settings page,
// opened with no place stored and closed as it opened: what it stores is the
// size it asked for, not the one this screen cut it to, so that a larger
// screen shows it whole; opened again here it is fitted as it first was.
TEST_F (ScreenWindows, everyListStoresTheSizeItAskedForNotTheOneFittedToTheScreen)
{
    std::vector<std::pair<juce::String, std::function<MWindow*()>>> lists;
    for (int i = 0; i < main->getNumButtons(); ++i)
        lists.push_back ({main->getButton (i)->getButtonText(),
                          [this, i]() -> MWindow*
                          {
                              main->buttonClicked (main->getButton (i));
                              pump (100);
                              return main->getOpenWindow (i);
                          }});
    if (auto* page = showSettings())
    {
        juce::Array<juce::Component*> rows;
        ScreenWalk::pickerRowsOf (*page, rows);
        for (int r = 0; r < rows.size(); ++r)
            lists.push_back ({"Nastavitve > " + ScreenWalk::buttonTextOf (*rows[r]),
                              [this, r, rowName = rows[r]->getName()]() -> MWindow*
                              {
                                  auto* shown = showSettings();
                                  return shown != nullptr ? ScreenWalk::openPickerRow (*shown, r, rowName) : nullptr;
                              }});
    }
    auto& settings = SettingsStore::current();
    int cut = 0;
    for (auto& [name, open] : lists)
    {
        SCOPED_TRACE (name);
        auto* window = dynamic_cast<MostrelWindow*> (open());
        ASSERT_NE (window, nullptr);
        standStill (window);
        ASSERT_TRUE (window->getPlaceKey().has_value());
        const auto key = *window->getPlaceKey();
        window->closeMW();
        pump (100);
        settings.removeValue (key);

        window = dynamic_cast<MostrelWindow*> (open());
        ASSERT_NE (window, nullptr);
        standStill (window);
        const auto first = window->getBounds();
        const auto asked = window->getButtonBar()->getAskedSize();
        if (first.getWidth() < asked.getWidth() || first.getHeight() < asked.getHeight())
            ++cut;
        window->closeMW();
        pump (100);
        juce::StringArray stored;
        stored.addTokens (settings.getValue (key), false);
        stored.removeEmptyStrings();
        ASSERT_GE (stored.size(), 4) << settings.getValue (key);
        EXPECT_EQ (juce::Rectangle<int> (stored[2].getIntValue(), stored[3].getIntValue()), asked)
            << "shown at " << first.toString() << ", stored " << settings.getValue (key);

        window = dynamic_cast<MostrelWindow*> (open());
        ASSERT_NE (window, nullptr);
        standStill (window);
        EXPECT_EQ (window->getBounds().withZeroOrigin(), first.withZeroOrigin()) << "reopened";
        window->closeMW();
        pump (100);
    }
    std::cout << "lists " << lists.size() << ", cut to this screen " << cut << "\n";
}

// Every form a screen of the main window opens, walked as a user who types
// and goes straight for the button: each row a user can type into (text,
// number, unit, slider and date rows) is given, with key events, the texts
// it refuses and those it takes, and the form's OK (the cash register's
// Save) is clicked with the pointer. A refused text leaves the window open
// and every table as it was, with one box naming the row and the text; a
// text taken posts the form with the typed value in the rows that changed;
// an emptied row the form needs is refused, any other posts nothing of what
// it held before. A screen that opens a form and is missing from the walk's
// list fails it, as does a listed one whose rows were not walked.
TEST_F (ScreenWindows, everyFormStoresWhatARowTakesAtOkAndNothingItRefuses)
{
    if (std::getenv ("MOSTREL_SKIP_FORM_WALK") != nullptr)
        GTEST_SKIP() << "the form walks run on the smaller screens";
    using Kind = FormRows::Kind;
    const auto started = juce::Time::getMillisecondCounter();

    // The user an earlier test of this program chose is no partner here:
    // the journal books the placeholder partner.
    SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
    // What the forms post: a variety from a plot, a vessel with wine and two
    // empty ones, an agent of every treatment kind, a batch of 0,10 l bottles
    // and a warehouse.
    sorta variety;
    variety.id = TestCellar::Variety (*db, "Sauvignon").okrajsano ("Sau").barva (-256).tip (1).active().insert();
    db->exec ("INSERT INTO parcela (ime, vinogradnik, drzava, active) VALUES ('Breg 1', 1, 185, 1)");
    parcela plot;
    plot.id = lastId();
    plot.ime = "Breg 1";
    const int cellar = TestCellar (*db, "Klet").active (1).insert();
    const int full = TestCellar::newVessel (*db, "T1", cellar, 5000).tip (1).insert();
    const int empty = TestCellar::newVessel (*db, "T2", cellar, 5000).tip (1).insert();
    // The transfer's own target: what it stores there is its own.
    const int target = TestCellar::newVessel (*db, "T3", cellar, 5000).tip (1).insert();
    const int wine = TestCellar::Wine (*db).parcela (plot.id).sorta (variety.id).letnik (2025).insert();
    TestCellar::stock (*db, full, wine, "4000");
    std::map<int, int> agents; ///< a treatment slot's agent
    for (auto* kind : TreatmentKind::all())
    {
        db->exec ("INSERT INTO sredstvo (oznaka, opis, tip, active) VALUES ('S" + std::to_string (kind->bit) + "', '', "
                  + std::to_string (kind->bit) + ", 1)");
        agents[kind->slot] = lastId();
    }
    db->exec ("INSERT INTO model (oznaka, volumen, enota, active) VALUES ('0,10', 0.10, 7, 1)");
    const auto model = std::to_string (lastId());
    int batches = 0;
    db->exec ("INSERT INTO skladisce (ime, konsig, active) VALUES ('Skladisce 1', 1, 1)");
    skladisce warehouse;
    warehouse.id = lastId();
    warehouse.ime = "Skladisce 1";
    warehouse.konsig.id = 1;

    const auto withAgents = [&agents] (SredstvoListener& form)
    {
        for (const auto& [slot, id] : agents)
        {
            sredstvo agent;
            agent.id = id;
            form.setSredstvoIDN (agent, slot);
        }
    };

    /** What a form needs besides the row walked to post, the rows whose
        empty text it refuses, and the rows whose kind their caption says. */
    struct Walked
    {
        std::function<void (juce::Component&)> prepare;
        juce::StringArray needed;
        std::vector<std::pair<juce::String, Kind>> kinds;
        /** Sections whose rows the harvest's walk covers: the treatments and
            the analysis are read and written by the same code in each form. */
        juce::StringArray walkedInHarvest = {};
        int button = WindowCommand::ok;
        /** Rows left to the walk of the invoice's own forms, whose rows
            they are. */
        juce::StringArray invoiceRows = {};
    };
    const auto t = [] (const char* key) { return juce::translate (key); };
    const std::map<juce::String, Walked> walkedForms = {
        {t ("Trgatev"),
         {[&] (juce::Component& c)
          {
              auto& form = dynamic_cast<Trgatev&> (c);
              form.setPosodaIDN (vessel (empty), 1);
              form.getVarietyPicker()->setIDN (variety);
              form.getTypingPicker()->setIDN (variety);
              form.getPlotPicker()->setIDN (plot);
              form.grozdje = "100";
              form.most = 50.0;
              withAgents (form);
              form.ddv = 3;
          },
          {t ("Quantity grapes"), t ("Letnik"), t ("Tipizacija letnik vina"), t ("Cena izdelka")},
          {{t ("Letnik"), Kind::whole}, {t ("Tipizacija letnik vina"), Kind::whole}}}},
        {t ("Pretok"),
         {[&] (juce::Component& c)
          {
              auto& form = dynamic_cast<Pretok&> (c);
              form.setPosodaIDN (vessel (full), 1);
              form.setPosodaIDN (vessel (target), 2);
              form.kolicina = 10.0;
              form.getTypingPicker()->setIDN (variety);
              withAgents (form);
              form.ddv = 3;
          },
          {t ("Tipizacija letnik vina"), t ("Cena izdelka")},
          {{t ("Tipizacija letnik vina"), Kind::whole}},
          {t ("Opravilo"), t ("Analize")}}},
        {t ("Opravilo"),
         {[&] (juce::Component& c)
          {
              auto& form = dynamic_cast<VinskoOpravilo&> (c);
              form.setPosodaIDN (vessel (full), 1);
              form.getTypingPicker()->setIDN (variety);
              withAgents (form);
              form.ddv = 3;
          },
          {t ("Tipizacija letnik vina"), t ("Cena izdelka")},
          {{t ("Tipizacija letnik vina"), Kind::whole}},
          {t ("Opravilo"), t ("Analize")}}},
        {t ("Steklenice"),
         {[&] (juce::Component& c)
          {
              auto& form = dynamic_cast<Steklenice&> (c);
              form.setPosodaIDN (vessel (full), 1);
              // A batch of its own each time: a second bottling into one asks.
              db->exec ("INSERT INTO serija (oznaka, letnik, stevilo, sorta, model, kvaliteta, datum, active) "
                        "VALUES ('SB-"
                        + std::to_string (++batches) + "', 2025, 0, " + std::to_string (variety.id) + ", " + model
                        + ", 1, '" + sqlDate (1) + "', 1)");
              serija batch;
              batch.id = lastId();
              ASSERT_TRUE (PregledBazeSerija::reloadSerija (batch, nullptr));
              form.setSerijaIDN (batch, 1);
              form.setSkladisceIDN (warehouse, 1);
              form.getBottleCountValue() = 12;
              form.getPriceValue() = "8";
              form.getVatValue() = 3;
          },
          {t ("Cena izdelka")},
          {},
          {t ("Analize")}}},
        // Its OK issues a receipt, with the fiscal confirmation of the tax
        // administration; Save stores the document as it stands. The year
        // is the invoice head's; the payment's rows show what the payment
        // dialog booked and take no text.
        {t ("Blagajna"), {[] (juce::Component&) {}, {}, {}, {}, WindowCommand::save, {t ("Racun_Letnik")}}},
    };

    juce::StringArray formsSeen, walkedRows;
    StoredRows stored (*db);
    // Each form opens where a new one does, whatever the walks before left.
    for (const auto& screen : MainContentComponent::getScreenButtons())
        SettingsStore::current().removeValue (MostrelWindow::positionKey (juce::translate (screen.title)));
    for (int i = 0; i < main->getNumButtons(); ++i)
    {
        const auto caption = main->getButton (i)->getButtonText();
        SCOPED_TRACE (caption);
        const auto known = walkedForms.find (caption);
        juce::Component::SafePointer<MostrelWindow> window;
        juce::Component* form = nullptr;
        juce::Button* ok = nullptr;
        std::vector<FormRows::TypedRow> rows;
        // The form as the walk meets it: open, given what it needs to post.
        const auto openForm = [&]
        {
            if (window == nullptr)
            {
                // Framed and shown is enough: where the manager puts it is
                // no matter to the keys and clicks of this walk.
                main->buttonClicked (main->getButton (i));
                pump (20);
                window = dynamic_cast<MostrelWindow*> (main->getOpenWindow (i));
                waitUntilShown (window);
            }
            form = window != nullptr ? window->getWindowAction()->getComponent() : nullptr;
            if (form == nullptr)
                return;
            if (known != walkedForms.end())
                known->second.prepare (*form);
            pump (50);
            ok = barButton (*window, known != walkedForms.end() ? known->second.button : WindowCommand::ok);
            if (ok == nullptr)
                ok = barButton (*window, WindowCommand::save);
            rows = FormRows::typedRowsOf (
                *form, known != walkedForms.end() ? known->second.kinds : std::vector<std::pair<juce::String, Kind>>());
            if (known == walkedForms.end())
                return;
            std::erase_if (rows,
                           [&known] (const FormRows::TypedRow& row)
                           {
                               auto* section = row.row->getParentComponent();
                               return (section != nullptr
                                       && known->second.walkedInHarvest.contains (section->getName()))
                                      || known->second.invoiceRows.contains (row.row->getName());
                           });
            // The density keeps four decimals.
            for (auto& row : rows)
                if (row.row->getName() == t ("analiza_gostota"))
                {
                    row.refused.set (row.refused.indexOf ("0,001"), "0,00001");
                    row.taken.add ("0,001");
                }
        };
        openForm();
        ASSERT_NE (window, nullptr);
        if (rows.empty() || ok == nullptr)
        {
            window->closeMW();
            pump (100);
            continue;
        }
        formsSeen.add (caption);
        if (known == walkedForms.end())
        {
            // A form the walk does not know fails it below.
            window->closeMW();
            pump (100);
            continue;
        }

        const auto rowCount = rows.size();
        for (size_t r = 0; r < rowCount; ++r)
        {
            if (window == nullptr)
                openForm();
            ASSERT_EQ (rows.size(), rowCount) << "the form shows the same rows each time";
            const auto name = rows[r].row->getName();
            const auto kind = rows[r].kind;
            walkedRows.add (caption + " > " + name);
            // The texts with what becomes of them: refused, stored as typed,
            // or (empty, in a row that may be) posted without the row's text.
            std::vector<std::pair<juce::String, char>> texts;
            for (const auto& typed : rows[r].refused)
                texts.push_back ({typed, 'r'});
            for (const auto& typed : rows[r].taken)
                texts.push_back ({typed, 't'});
            if (kind != Kind::date)
                texts.push_back ({"", rows[r].slider || known->second.needed.contains (name) ? 'r' : 'e'});

            for (const auto& [typed, outcome] : texts)
            {
                SCOPED_TRACE (name + " typed \"" + typed + "\"");
                if (window == nullptr)
                    openForm();
                ASSERT_NE (window, nullptr);
                ASSERT_EQ (rows.size(), rowCount);
                auto& row = rows[r];
                ASSERT_EQ (row.row->getName(), name);
                // A user scrolls the row into view before clicking into it.
                if (auto* view = row.row->findParentComponentOfClass<juce::Viewport>())
                    if (auto* content = view->getViewedComponent())
                    {
                        view->setViewPosition (0, content->getLocalPoint (row.row, juce::Point<int>()).y);
                        pump (20);
                    }
                // What the row held before its text is emptied.
                const auto held = row.taken[0];
                if (outcome == 'e')
                {
                    ASSERT_EQ (typeInto (row.row, held), held);
                }

                stored.update();
                if (kind == Kind::date)
                {
                    ASSERT_TRUE (focusOn (*row.keys));
                    pressKeys (*row.keys, typed);
                    ASSERT_EQ (dynamic_cast<CalendarButtonPropertyComponent*> (row.row)->getTypedText(), typed)
                        << "the keys reach the date row";
                }
                else
                    ASSERT_TRUE (typeKeysInto (*row.keys, typed)) << "the row takes keys";
                const auto boxes = dialogs.getShown().size();
                clickWithPointer (*ok);
                pump (30);
                juce::StringArray shown;
                for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                    shown.add (dialogs.getShown()[b].text);

                if (outcome == 'r')
                {
                    EXPECT_NE (window, nullptr) << "the window stays open";
                    const auto changes = stored.update();
                    EXPECT_TRUE (changes.tables.empty()) << "nothing stored: " << StoredRows::describe (changes.added);
                    EXPECT_EQ (shown.size(), 1) << "one box: " << shown.joinIntoString (" | ");
                    EXPECT_TRUE (shown[0].startsWith (name + ": ")) << shown[0];
                    EXPECT_TRUE (shown[0].contains ("\"" + typed.trim() + "\"")) << shown[0];
                    // The user gives up on the row the focus went back to.
                    for (auto* label : window != nullptr ? rowsOf<juce::Label> (*form) : juce::Array<juce::Label*>())
                        label->hideEditor (true);
                    pump (20);
                    continue;
                }

                if (!shown.isEmpty())
                {
                    // What the program wrote down on the way to its refusal.
                    auto lines = log.getLines();
                    lines.removeRange (0, lines.size() - 12);
                    ADD_FAILURE() << shown.joinIntoString (" | ") << "\n" << lines.joinIntoString ("\n");
                }
                log.clear();
                const auto changed = stored.update().added;
                const auto stores = [&changed, kind] (const juce::String& text)
                {
                    for (auto& row : changed)
                        for (auto& field : row.fields)
                            if (FormRows::storesTyped (field, text, kind))
                                return true;
                    return false;
                };
                EXPECT_FALSE (changed.empty()) << "the form posted";
                if (outcome == 't')
                {
                    EXPECT_TRUE (stores (typed)) << StoredRows::describe (changed);
                }
                else
                {
                    EXPECT_FALSE (stores (held)) << StoredRows::describe (changed);
                }
                if (window != nullptr)
                {
                    window->closeMW();
                    pump (30);
                }
            }
        }
        if (window != nullptr)
        {
            window->closeMW();
            pump (100);
        }
    }
    std::cout << "walked " << walkedRows.size() << " rows in "
              << (juce::Time::getMillisecondCounter() - started) / 1000.0 << " s: " << walkedRows.joinIntoString ("; ")
              << "\n";
    juce::StringArray listed;
    for (const auto& [caption, walked] : walkedForms)
        listed.add (caption);
    formsSeen.sort (false);
    listed.sort (false);
    EXPECT_EQ (formsSeen.joinIntoString (", "), listed.joinIntoString (", ")) << "every form is walked, and only forms";
}
