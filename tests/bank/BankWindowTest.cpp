/*
 * Drives the bank window as a user does and checks what it lists, stores and asks. Statements come
 * straight from the database or from files the import reads; the window's two buttons then prepare
 * the list or import, and the report's rows are compared. File choosers and message boxes are
 * answered by a script that records each one, so many tests note the record's length first and
 * inspect what was added. Windows launched in a frame are closed through it, followed by pumping
 * of the message loop, before their effects are checked.
 */
#include "tests/bank/BankWindowFixture.h"
#include "bank/BankSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "tests/support/ClockBracket.h"

#include "bank/BankScreens.h"
#include "data/system/MyExceptions.h"
#include "invoices/documents/BankWindowFactory.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "invoices/documents/PregledPrenosnic.h"
#include "invoices/documents/QuickEditRacun.h"
#include "invoices/documents/SearchRacun.h"
#include "ui/forms/ChooserFolder.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/printdialog/PrintDialog.h"
#include "tests/ui/ManagerRequests.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/WindowStack.h"

#include <functional>
#include <map>

namespace
{
    /** Clicks Cancel of the import's progress window as soon as it shows. */
    class CancelWhenShown : private juce::Timer
    {
    public:
        // Must be created before the import starts: the callbacks arrive on the message thread
        // while the import is running inside the button press.
        CancelWhenShown() { startTimer (5); }

        // Lets the test tell a real cancel from an import that ended before its window was found.
        bool clicked = false;

    private:
        void timerCallback() override
        {
            // Looks at every open top-level window on each tick; nothing happens until an alert
            // window with a button is up. The first button found is taken as Cancel.
            for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    for (auto* child : alert->getChildren())
                        if (auto* button = dynamic_cast<juce::Button*> (child))
                        {
                            // The timer is stopped first so that the button is clicked once;
                            // triggerClick only posts the click, and another tick could come
                            // before it is handled.
                            stopTimer();
                            clicked = true;
                            button->triggerClick();
                            return;
                        }
        }
    };

    /** A chooser that fails the way a broken file system or seam does; every
        other box goes to the test's script. */
    class FailingChooser : public DialogScript
    {
    public:
        // Puts itself in front of the given script for its own lifetime, and the destructor puts
        // that script back. The script is held by reference and must outlive this object.
        explicit FailingChooser (DialogScript& script) : inner (script) { install (this); }
        ~FailingChooser() override { install (&inner); }

        int answer (Kind kind, int icon, const juce::String& title, const juce::String& text) override
        {
            // Forwarded so that the message box following the failure is recorded by the test's
            // script like any other.
            return inner.answer (kind, icon, title, text);
        }
        juce::File chooseFile (Kind kind, const juce::String& title, const juce::File& initial) override
        {
            return inner.chooseFile (kind, title, initial);
        }
        juce::Array<juce::File> chooseFiles (const juce::String&, const juce::File&) override
        {
            // Thrown before the inner script is asked, so this chooser leaves no entry in the
            // record of shown boxes.
            throw myexceptions::BankaException ("IBAN ne obstaja!");
        }

    private:
        DialogScript& inner;
    };
} // namespace

// Goes through one life of the settings: nothing stored, unusable types stored, then a period and
// a closed section stored by one window and read by the next.
TEST_F (BankWindowTest, opensOnTypeZeroTodayAndEmptyAndReopensAsItWasClosed)
{
    {
        // The window reads today's date inside its constructor. Clock readings around it keep the
        // comparison valid when the test runs across midnight.
        ClockBracket opening;
        BankaManager window;
        opening.close();
        EXPECT_EQ (window.getType(), 0);
        EXPECT_EQ ((int) window.tipValue.getValue(), 0);
        EXPECT_TRUE (window.getPanel().isSectionOpen (0));
        const auto today = window.getStartPicker()->getDateTime().dayStartSql();
        EXPECT_TRUE (opening.shows (today, "%Y-%m-%d 00:00:00"));
        EXPECT_EQ (window.getEndPicker()->getDateTime().dayStartSql(), today);
        // A statement of the day the window opened on, written once it is open.
        addStatement ("DANES", (today.substring (0, 10) + " 09:00:00").toStdString());
        EXPECT_EQ (window.getReport()->getNumRows(), 0) << "empty until the user prepares the list";
        press (window, 0);
        EXPECT_EQ (listed (window), juce::StringArray ("DANES"));
    }

    // None of these stored types is taken over; the window falls back to type 0 and still has a
    // report.
    for (int stored : {3, -1, 1})
    {
        SettingsStore::current().setValue (BankSettingKeys::bankaManagerTip, stored);
        BankaManager window;
        EXPECT_EQ (window.getType(), 0) << stored;
        EXPECT_NE (window.getReport(), nullptr) << stored;
    }

    {
        // The values are written by prepareToClose, so it has to be called before the window goes
        // out of scope. The end date is given with a time part to show that both spellings read
        // back as the same day.
        BankaManager window;
        setPeriod (window, "2024-02-03", "2024-05-06 00:00:00");
        window.getPanel().setSectionOpen (0, false);
        window.prepareToClose();
    }
    BankaManager window;
    EXPECT_EQ (window.getType(), 0);
    EXPECT_FALSE (window.getPanel().isSectionOpen (0));
    EXPECT_EQ (window.getStartPicker()->getDateTime().dayStartSql(), "2024-02-03 00:00:00");
    EXPECT_EQ (window.getEndPicker()->getDateTime().dayStartSql(), "2024-05-06 00:00:00");
    // The open state has to be stored too, not just the closed one. The first window is still
    // alive when the next one opens, so the value must come from the settings written by
    // prepareToClose, not from a destructor.
    window.getPanel().setSectionOpen (0, true);
    window.prepareToClose();
    BankaManager again;
    EXPECT_TRUE (again.getPanel().isSectionOpen (0));
}

// The four statements sit on the edges of March: the last second before it, its first, its last,
// and the first second after it. A period compared by date alone at the end would lose the one at
// 23:59:59 on the 31st.
TEST_F (BankWindowTest, preparesThePeriodWithItsWholeLastDayOnlyWhileTheDateSectionIsOpen)
{
    addStatement ("FEB", "2024-02-29 23:59:59");
    addStatement ("MAR1", "2024-03-01 00:00:00");
    addStatement ("MAR31", "2024-03-31 23:59:59");
    addStatement ("APR", "2024-04-01 00:00:00");

    BankaManager window;
    // The band above the table carries the title once the list is prepared.
    const auto bandInked = [&window]
    {
        const auto table = window.getReport()->getBounds();
        // The strip between the top margin of 8 and the table, as wide as the table.
        const juce::Rectangle<int> band (table.getX(), 8, table.getWidth(), table.getY() - 8);
        const auto image = window.createComponentSnapshot (window.getLocalBounds());
        // Transparent pixels of the snapshot are black and would pass for dark ones, hence the
        // test of alpha before brightness.
        for (int y = band.getY(); y < band.getBottom(); ++y)
            for (int x = band.getX(); x < band.getRight(); ++x)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 128 && pixel.getBrightness() < 0.4f)
                    return true;
        return false;
    };
    setPeriod (window, "2024-03-01", "2024-03-31");
    EXPECT_FALSE (bandInked());
    // The dates on the pickers stay set; closing their section alone must keep them from being
    // used.
    window.getPanel().setSectionOpen (0, false);
    press (window, 0);
    EXPECT_EQ (window.getReport()->getNumRows(), 0) << "a closed date section loads nothing";
    EXPECT_FALSE (log.contains ("using calendars"));

    window.getPanel().setSectionOpen (0, true);
    press (window, 0);
    // The later statement comes first, and FEB and APR stay out by one second each.
    EXPECT_EQ (listed (window), juce::StringArray ({"MAR31", "MAR1"}));
    // juce::Time counts months from 0, so 2 is March. Noon keeps the day clear of any shift around
    // midnight.
    const auto format = juce::translate ("%Y-%m-%d");
    EXPECT_EQ (window.getReport()->PorociloPogoj::getTitle(),
               juce::translate ("bizpisek_porocilo") + juce::translate ("Porocilo_od")
                   + juce::Time (2024, 2, 1, 12, 0).formatted (format) + juce::translate ("Porocilo_do")
                   + juce::Time (2024, 2, 31, 12, 0).formatted (format));
    EXPECT_TRUE (bandInked());
}

// Each case opens a new window but shares the database and the dialog record with the earlier
// ones. Rows and boxes are therefore counted as differences, and file names and labels carry the
// case number: the first case writes IZP1-1 to IZP1-3.
TEST_F (BankWindowTest, importsTheChosenFilesInOneRunAndListsThemAfterACompleteImportOnly)
{
    struct Case
    {
        const char* name;
        int files; // statement files chosen; -1 a chooser that throws
        bool cancel;
        int statementsAdded;
        bool listed; // the window read the list again
    } const cases[] = {
        {"three files", 3, false, 3, true},
        {"nothing chosen", 0, false, 0, false},
        {"cancelled in a large first file", 3, true, 0, false},
        {"the chooser fails", -1, false, 0, false},
    };

    int caseNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto n = juce::String (++caseNumber);
        BankaManager window;
        // The written statements fall into these two months, so an import that lists the period
        // again shows them, and an empty report means the list was not read again.
        setPeriod (window, "2018-01-01", "2018-02-28");

        juce::Array<juce::File> files;
        for (int i = 1; i <= c.files; ++i)
        {
            // Large enough that Cancel comes while it is being read or stored.
            std::vector<juce::String> references{"SI00 9-none"};
            // Only the first file of the cancelled case grows, to 5001 references. The two files
            // after it are small and must not be imported either.
            for (int k = 0; c.cancel && i == 1 && k < 5000; ++k)
                references.push_back ("SI00 9-none-" + juce::String (k));
            files.add (
                writeStatement (n + "-" + juce::String (i) + ".xml", "IZP" + n + "-" + juce::String (i), references));
        }
        // Taken before the button is pressed; index `before` is then the first box this case
        // shows.
        const auto before = dialogs.getShown().size();
        const int statementsBefore = std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek"));

        if (c.files < 0)
        {
            // The block limits the replacement: the test's own script is back in place as soon as
            // the press returns.
            FailingChooser failing (dialogs);
            press (window, 1);
        }
        else if (c.cancel)
        {
            dialogs.thenChooseFiles (files);
            // The press returns only when the import has ended, so the canceller has to be waiting
            // beforehand.
            CancelWhenShown canceller;
            press (window, 1);
            EXPECT_TRUE (canceller.clicked);
        }
        else
        {
            dialogs.thenChooseFiles (files);
            press (window, 1);
        }

        const auto& shown = dialogs.getShown();
        // The failing chooser records nothing, so for -1 there is no chooser entry to look at.
        if (c.files >= 0)
        {
            ASSERT_GT (shown.size(), before);
            EXPECT_EQ (shown[before].kind, DialogScript::Kind::openFiles);
            EXPECT_EQ (shown[before].title, juce::translate ("Choose a file ..."));
        }
        // A cancelled run adds 0: what was read of the large first file must not remain in the
        // database.
        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek")) - statementsBefore, c.statementsAdded);
        EXPECT_EQ (window.getReport()->getNumRows() > 0, c.listed);

        if (c.listed)
        {
            // After an import the row of the first chosen file is selected, although three new
            // ones are listed.
            auto* selected = window.getReport()->getSelectedRow();
            ASSERT_NE (selected, nullptr);
            EXPECT_EQ (selected->getStringAttribute ("oznaka"), "IZP" + n + "-1");
        }
        if (c.files < 0)
        {
            // The exception must end in the window as one message box carrying its translated
            // text, not leave the button handler.
            ASSERT_EQ (shown.size(), before + 1);
            EXPECT_EQ (shown.back().kind, DialogScript::Kind::message);
            EXPECT_EQ (shown.back().title, juce::translate ("Message"));
            EXPECT_TRUE (shown.back().text.contains (juce::translate ("IBAN ne obstaja!")));
        }
        if (c.cancel)
        {
            ASSERT_EQ (shown.size(), before + 2) << "the chooser and the one box";
            EXPECT_EQ (juce::StringArray::fromLines (shown.back().text)[0], juce::translate ("ImportBank_canceled"));
        }
        if (c.files == 0)
        {
            EXPECT_EQ (shown.size(), before + 1) << "no box beyond the chooser";
        }
    }
    // No case may have raised a box the script had no answer for.
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// One window serves all the steps, so each chooser shows what the run before it left behind.
TEST_F (BankWindowTest, theImportChooserStartsInTheFolderLastUsedForItElseInTheHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    BankaManager window;
    // Scripts the answer, presses the import button and returns the folder the chooser was opened
    // in. An empty array stands for a cancelled chooser.
    auto chooseAndTellStart = [&] (const juce::Array<juce::File>& chosen)
    {
        dialogs.thenChooseFiles (chosen);
        const auto before = dialogs.getShown().size();
        press (window, 1);
        EXPECT_GT (dialogs.getShown().size(), before);
        EXPECT_EQ (dialogs.getShown()[before].kind, DialogScript::Kind::openFiles);
        return dialogs.getShown()[before].initial;
    };

    EXPECT_EQ (chooseAndTellStart ({}), home) << "nothing used yet: the home, not the working folder";
    EXPECT_EQ (chooseAndTellStart ({}), home) << "a cancelled chooser remembers nothing";
    // The chooser still starts in the home, since the folder is remembered only once files are
    // chosen; the next step sees the change.
    EXPECT_EQ (chooseAndTellStart ({writeStatement ("a.xml", "IZP-A", {"SI00 9-none"})}), home);
    EXPECT_EQ (chooseAndTellStart ({}), folder) << "the folder of the files imported last";
    EXPECT_EQ (ChooserFolder::startFor ("backup"), home) << "the import keeps a folder of its own";

    // The remembered path stays stored, but it no longer names an existing folder and must not be
    // offered.
    ASSERT_TRUE (folder.deleteRecursively());
    EXPECT_EQ (chooseAndTellStart ({}), home) << "a folder gone since";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Sends command numbers straight to buttonAction. The return value tells whether the command was
// known, while closeWindow tells whether the window wants to close; the two are checked apart
// because Print and Export are handled without closing.
TEST_F (BankWindowTest, answersItsWindowCommands)
{
    addStatement ("MAJ", "2024-05-31 00:00:00");
    MostrelWindowSetup opener;
    opener.addButton (juce::translate ("Close"), WindowCommand::close, true, false);
    opener.addButton (juce::translate ("Print"), WindowCommand::print, true, false);
    opener.addButton (juce::translate ("OK"), WindowCommand::ok, true, false);
    // The frame takes ownership of the window. The pointer fetched back from it is borrowed and
    // valid until the frame is closed.
    auto* mwindow = MostrelWindow::launchNormal (juce::translate ("BankTransfer"), std::make_unique<BankaManager>(),
                                                 nullptr, &opener);
    ASSERT_NE (mwindow, nullptr);
    auto* window = dynamic_cast<BankaManager*> (mwindow->getWindowAction());
    ASSERT_NE (window, nullptr);
    setPeriod (*window, "2024-05-01", "2024-05-31");
    press (*window, 0);
    ASSERT_EQ (window->getReport()->getNumRows(), 1);

    // Print: the dialog of the statement list's options; a second Print only logs.
    EXPECT_TRUE (window->buttonAction (8));
    EXPECT_FALSE (window->closeWindow);
    auto* dialogWindow = window->childWindow.get();
    ASSERT_NE (dialogWindow, nullptr);
    auto* dialog = window->getPrintDialog();
    ASSERT_NE (dialog, nullptr);
    // The same settings prefix means that the dialog edits the options of the statement list, not
    // those of another table.
    EXPECT_EQ (dialog->getSettings().getPrefix(), window->getReport()->printSettings.getPrefix());
    EXPECT_EQ (dialog->getSettings().getStringValue ("printname"), "report");
    EXPECT_EQ ((int) dialog->getSettings().getValue ("headerstyle").getValue(), 2);
    {
        // A plain dialog over the same prefix serves as the yardstick for the options shown; the
        // block removes it before Print is sent again.
        PrintDialog plain (window, 15, window->getReport()->printSettings.getPrefix());
        EXPECT_EQ (dialog->getShownOptions(), plain.getShownOptions()) << "the plain table options";
    }
    EXPECT_TRUE (window->buttonAction (8));
    EXPECT_TRUE (log.contains ("print okno je se odprto"));
    // The second Print must neither replace nor close the dialog that is already open.
    EXPECT_EQ (window->childWindow.get(), dialogWindow);

    // Its closing reads the list again and forgets it.
    dialogWindow->setExitValue (0);
    dialogWindow->notifyListener();
    // The reference is dropped during the notification, while the dialog's own frame still exists;
    // that frame is closed separately just below.
    EXPECT_EQ (window->childWindow.get(), nullptr);
    dialogWindow->closeMW();
    pump();
    // The row was read anew, not added to the old one: still 1, not 2.
    EXPECT_EQ (window->getReport()->getNumRows(), 1);

    // Export: the table as text, no question about a group.
    const auto file = folder.getChildFile ("izpiski.txt");
    // The answer must be scripted before the command, since the export asks for its file at once.
    dialogs.thenChoose (file);
    const auto before = dialogs.getShown().size();
    EXPECT_TRUE (window->buttonAction (15));
    EXPECT_FALSE (window->closeWindow);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("MAJ"));
    for (auto i = before; i < dialogs.getShown().size(); ++i)
        EXPECT_NE (dialogs.getShown()[i].kind, DialogScript::Kind::yesNoCancel);

    // An unknown command is refused with false and a log line.
    EXPECT_FALSE (window->buttonAction (99));
    EXPECT_TRUE (log.contains ("PAZI ta gumb nima nobene povezave"));

    for (int command : {0, 1})
    {
        // Reset for each command, or the second would pass on the flag set by the first.
        window->closeWindow = false;
        EXPECT_TRUE (window->buttonAction (command)) << command;
        EXPECT_TRUE (window->closeWindow) << command;
    }
    // Neither the frame nor the window inside it may be used from here on; the stored settings are
    // all that is left to check.
    mwindow->closeMW();
    pump();
    // Read back through DateTime, so the check holds the day and not the way the text is written
    // in the store.
    EXPECT_EQ (DateTime (SettingsStore::current().getValue (BankSettingKeys::bankaManagerStartdate)).dayStartSql(),
               "2024-05-01 00:00:00")
        << "closing the window stores its period";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Goes from a normal size down to nothing, including sizes narrow in one direction only, because
// subtracting margins from those would give negative widths or heights.
TEST_F (BankWindowTest, laysOutWithoutNegativeSizesAndStacksTheButtonsBelowThePanel)
{
    BankaManager window;
    for (auto size : {juce::Point<int> (800, 800), {10, 400}, {400, 10}, {15, 15}, {0, 0}})
    {
        SCOPED_TRACE (size.toString());
        window.setSize (size.x, size.y);
        for (auto* child : window.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << child->getName();
            EXPECT_GE (child->getHeight(), 0) << child->getName();
        }
        // Below 16 in either direction no room is left inside the margins, and both areas must be
        // empty. Of the sizes above only 800 by 800 reaches the other branch.
        if (size.x < 16 || size.y < 16)
        {
            EXPECT_TRUE (window.getPanelArea().isEmpty());
            EXPECT_TRUE (window.getReportArea().isEmpty());
        }
        else
        {
            EXPECT_GT (window.getReport()->getWidth(), 0);
            EXPECT_GT (window.getPanelArea().getHeight(), 0);
            EXPECT_EQ (window.getReport()->getY(), window.getReportArea().getY());
        }
        auto* prepare = window.getButton (0);
        auto* import = window.getButton (1);
        // Holds for every size, the empty ones too: the buttons keep their order and distance even
        // when the panel has no height.
        EXPECT_GE (prepare->getY(), window.getPanelArea().getBottom());
        EXPECT_EQ (import->getY() - prepare->getY(), getLabelRowHeight() + 2);
    }
}

// Reaches the bank window the way the program does, through a factory filled at registration, so
// that the browser never names the bank window's class.
TEST_F (BankWindowTest, theDocumentBrowsersBankButtonOpensTheWindowTheFolderInstalls)
{
    registerBankScreens();
    ASSERT_TRUE (BankWindowFactory::isInstalled());
    PregledBazeRacun browser (true);
    juce::TextButton* bank = nullptr;
    for (auto* b : browser.buttons)
        if (b->getButtonText() == juce::translate ("BankTransfer"))
            bank = b;
    ASSERT_NE (bank, nullptr);
    EXPECT_TRUE (bank->isEnabled());
    browser.buttonClicked (bank);
    // buttonWindows runs parallel to buttons: a window opened by a button is found under that
    // button's index.
    auto* opened = browser.buttonWindows[browser.buttons.indexOf (bank)].get();
    ASSERT_NE (opened, nullptr);
    EXPECT_NE (dynamic_cast<BankaManager*> (opened->getWindowAction()), nullptr);
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (opened)->getTitle(), juce::translate ("BankTransfer"));
    opened->closeMW();
    pump();
    // The factory is global; emptied here so that later tests do not find the bank window
    // installed.
    BankWindowFactory::install ({});
}

// A user who types a date into a window's period and goes straight for the
// window's own button with the pointer: the button acts on the date the row
// shows, or, when the row refuses it, does nothing but say so in one box
// naming the row. Every window with a period and a button of its own that
// lists it: the bank window's two, and the search of each document browser.
TEST_F (BankWindowTest, everyOwnButtonActsOnTheDateTypedIntoThePeriodOrNotAtAll)
{
    addStatement ("MAJ", "2024-05-31 00:00:00");
    addStatement ("JUN1", "2024-06-01 00:00:00");
    addStatement ("JUN30", "2024-06-30 23:59:59");
    const auto imported = writeStatement ("typed.xml", "IZP-TYPED", {"SI00 9-none"});
    // Adds an invoice, moves it to the given day and returns the label it is listed under.
    const auto invoiceOn = [this] (const char* day)
    {
        const auto id = std::to_string (addInvoice());
        // All three dates are set alike, so the invoice falls on the day whichever of them a
        // search goes by.
        db.exec (std::string ("UPDATE racun SET datum='") + day + " 10:00:00', datumopravila='" + day
                 + "', datumprejeto='" + day + "' WHERE id=" + id);
        return "R-" + id;
    };
    invoiceOn ("2024-05-31");
    const auto june = invoiceOn ("2024-06-15");

    // One maker for each window under test. Its size is compared with the screens walked at the
    // end, so a maker added here without a case fails the test.
    const std::map<juce::String, std::function<std::unique_ptr<MostrelWindowAction>()>> makers = {
        {"bank", [] { return std::make_unique<BankaManager>(); }},
        {"issued", [] { return std::make_unique<PregledBazeRacun> (true); }},
        {"received", [] { return std::make_unique<PregledBazeRacun> (false); }},
        {"invoice search", [] { return std::make_unique<SearchRacun>(); }},
        {"delivery notes", [] { return std::make_unique<PregledPrenosnic>(); }},
        {"quick payments", [] { return std::make_unique<QuickEditRacun>(); }},
    };

    struct Case
    {
        const char* screen;
        const char* button; ///< the caption's key
        bool endRow;
        const char* typed;
        const char* taken;        ///< the row's day after the click; null: refused
        juce::StringArray listed; ///< what a taken date lists
    };
    // The pickers start at 2024-05-01 and 2024-06-30 and one of them is typed over. A start of
    // 1.6.2024 drops MAJ and leaves JUN30 and JUN1; an end of 1.6.2024 14:30 loses its time,
    // counts as the whole day and leaves JUN1 and MAJ. A day that does not exist, 31.02.2024, and
    // a year of two digits, 1.6.24, are refused.
    const Case cases[] = {
        {"bank", "PripraviBankaManager", false, "2024-06-01", "2024-06-01", {"JUN30", "JUN1"}},
        {"bank", "PripraviBankaManager", false, "1.6.2024", "2024-06-01", {"JUN30", "JUN1"}},
        {"bank", "PripraviBankaManager", true, "1.6.2024 14:30", "2024-06-01", {"JUN1", "MAJ"}},
        {"bank", "PripraviBankaManager", false, "31.02.2024", nullptr, {}},
        {"bank", "PripraviBankaManager", true, "1.6.24", nullptr, {}},
        // The import lists the period again: a statement of 2018 once the typed start reaches back to it.
        {"bank", "ImportBank", false, "2018-01-01", "2018-01-01", {"JUN30", "JUN1", "MAJ", "IZP-TYPED"}},
        {"bank", "ImportBank", false, "31.02.2024", nullptr, {}},
        {"issued", "IsciRacun", false, "2024-06-01", "2024-06-01", {june}},
        {"issued", "IsciRacun", true, "31.02.2024", nullptr, {}},
        {"received", "IsciRacun", false, "31.02.2024", nullptr, {}},
        {"invoice search", "IsciRacun", false, "31.02.2024", nullptr, {}},
        {"delivery notes", "IsciRacun", true, "1.6.24", nullptr, {}},
        {"quick payments", "IsciRacun", false, "31.02.2024", nullptr, {}},
    };
    juce::StringArray walked;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.screen) + " " + c.button + (c.endRow ? " end" : " start") + " typed \"" + c.typed
                      + "\"");
        // Names are collected once however many cases a screen has.
        walked.addIfNotAlreadyThere (c.screen);
        auto owned = makers.at (c.screen)();
        // The two kinds of window expose their pickers, list and buttons differently. They are
        // brought to the same four variables here so that the rest of the loop treats them alike;
        // a window of neither kind stops at the ASSERT below.
        CalendarButtonPropertyComponent *start = nullptr, *end = nullptr;
        PregledBaze* list = nullptr;
        juce::Array<juce::TextButton*> ownButtons;
        if (auto* bank = dynamic_cast<BankaManager*> (owned.get()))
        {
            start = bank->getStartPicker();
            end = bank->getEndPicker();
            list = bank->getReport();
            ownButtons = {bank->getButton (0), bank->getButton (1)};
        }
        else if (auto* browser = dynamic_cast<PregledBazeRacun*> (owned.get()))
        {
            start = browser->startCalendar;
            end = browser->endCalendar;
            list = browser;
            ownButtons.addArray (browser->buttons);
            // The rows of a closed section are hidden and could not take the keyboard focus.
            browser->getFilterPanel().setSectionOpen (PregledBazeRacun::sectionDates, true);
        }
        ASSERT_TRUE (start != nullptr && end != nullptr && list != nullptr);
        // Also the days a refused row must return to.
        setCalendarDate (*start, "2024-05-01");
        setCalendarDate (*end, "2024-06-30");
        juce::TextButton* button = nullptr;
        for (auto* b : ownButtons)
            if (b != nullptr && b->getButtonText() == juce::translate (c.button))
                button = b;
        ASSERT_NE (button, nullptr);
        // Watches the frame without owning it and turns null if the frame is deleted. The picker,
        // list and button pointers belong to the launched window and are good only as long as it
        // is open.
        juce::Component::SafePointer<MostrelWindow> window (
            MostrelWindow::launchNormal (c.screen, std::move (owned), nullptr, nullptr));
        ASSERT_NE (window, nullptr);
        pump();

        const auto listedNow = [list]
        {
            juce::StringArray labels;
            for (int i = 0; i < list->getNumRows(); ++i)
                labels.add (list->getRow (i)->getStringAttribute ("oznaka"));
            return labels.joinIntoString (" ");
        };
        // Kept for the refused cases, where the list must stay exactly as it was.
        const auto before = listedNow();
        auto* row = c.endRow ? end : start;
        auto* rowButton = rowsOf<juce::Button> (*row).getFirst();
        ASSERT_TRUE (rowButton != nullptr && focusOn (*rowButton));
        // No Return follows: the text is still being edited when the pointer goes to the button,
        // which is the moment under test.
        pressKeys (*rowButton, c.typed);

        const bool imports = juce::String (c.button) == "ImportBank";
        // Files are scripted only when the chooser is expected. In a refused import the answer
        // would stay unused and be taken by a later case.
        if (imports && c.taken != nullptr)
            dialogs.thenChooseFiles ({imported});
        const auto boxes = dialogs.getShown().size();
        clickWithPointer (*button);
        pump();

        const auto& shown = dialogs.getShown();
        if (c.taken != nullptr)
        {
            // The order of the rows counts too, as the labels are compared as one string.
            EXPECT_EQ (listedNow(), c.listed.joinIntoString (" "));
            EXPECT_EQ (row->getDateTime().dayStartSql(), juce::String (c.taken) + " 00:00:00");
            if (!imports)
                EXPECT_EQ (shown.size(), boxes);
            else
                EXPECT_TRUE (shown.size() > boxes && shown[boxes].kind == DialogScript::Kind::openFiles)
                    << "the import asks for its files";
        }
        else
        {
            // A refused date must stop the button before it does anything: the list stays, and the
            // single new box is the message, so an import does not get as far as its chooser.
            EXPECT_EQ (listedNow(), before) << "nothing listed anew";
            EXPECT_EQ (shown.size(), boxes + 1) << "one box, no file chooser";
            const auto text = shown.size() > boxes ? shown.back().text : juce::String();
            EXPECT_TRUE (shown.size() > boxes && shown.back().kind == DialogScript::Kind::message);
            // The text has to start with the row's name and quote the input, so the user can tell
            // which of the two dates was refused and why.
            EXPECT_TRUE (text.startsWith (row->getName() + ": ")) << text;
            EXPECT_TRUE (text.contains ("\"" + juce::String (c.typed) + "\"")) << text;
            EXPECT_TRUE (row->hasKeyboardFocus (true)) << "the focus is back on the row";
            // The row falls back to the day it had before the typing.
            EXPECT_EQ (row->getDateTime().dayStartSql(), c.endRow ? "2024-06-30 00:00:00" : "2024-05-01 00:00:00");
        }
        if (window != nullptr)
            window->closeMW();
        pump();
    }
    EXPECT_EQ (walked.size(), (int) makers.size()) << "a window left out of the table";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Closed by the manager's close message (the frame's close box, Alt+F4) while
// the import's summary box is up: the close waits for the box, the import
// lists what it stored, then the window closes, and it opens again.
TEST_F (BankWindowTest, closedByItsFrameUnderTheImportSummaryItListsTheImportThenCloses)
{
    const auto file = writeStatement ("held.xml", "IZP-HELD", {"SI00 9-none"});
    auto* window = MostrelWindow::launchNormal ("Banka", std::make_unique<BankaManager>(), nullptr, nullptr);
    juce::Component::SafePointer<MostrelWindow> alive (window);
    // The close is asked of the window manager, which can act only on a window that is really on
    // screen.
    ASSERT_TRUE (waitUntilShown (window));
    auto* bank = dynamic_cast<BankaManager*> (window->getWindowAction());
    ASSERT_NE (bank, nullptr);
    setPeriod (*bank, "2018-01-01", "2018-02-28");

    // Scripted ahead, as the click below runs the whole import before it returns.
    dialogs.thenChooseFiles ({file});
    bool aliveUnderTheBox = false;
    // Called while a box is up, from inside the import. It captures locals by reference and is
    // therefore taken out again right after the click.
    dialogs.whileShown (
        [&] (const ScriptedDialogs::Shown& shown)
        {
            // The file chooser comes through here as well; the close is meant for the summary
            // only.
            if (shown.kind != DialogScript::Kind::message || alive == nullptr)
                return;
            askManagerToClose (*alive);
            // The manager's message comes a while later; the window either
            // goes or says it waits for the box.
            for (int i = 0; i < 100 && alive != nullptr && !log.contains ("closes once its box is answered"); ++i)
                pump (30);
            // Some more time after the log line, so that a window which announces the wait but
            // closes all the same is caught.
            pump (200);
            aliveUnderTheBox = alive != nullptr;
        });
    clickWithPointer (*bank->getButton (1));
    dialogs.whileShown ({});

    EXPECT_TRUE (aliveUnderTheBox) << "the window went while its box was up";
    // The import finished its work although the close was asked for in the middle of it.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM bizpisek WHERE oznaka='IZP-HELD'"), "1");
    // The postponed close is carried out from the message loop, so it is waited for, in 100 rounds
    // at most; a window that stays makes the check below fail instead of hanging the test.
    for (int i = 0; i < 100 && alive != nullptr; ++i)
        pump (30);
    EXPECT_EQ (alive, nullptr) << "the close the user asked for was not carried out";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "a box is left behind";
    // The summary must have been shown exactly once, not put up again by the postponed close.
    int summaries = 0;
    for (const auto& shown : dialogs.getShown())
        summaries += shown.title == juce::translate ("ImportBank") ? 1 : 0;
    EXPECT_EQ (summaries, 1);

    // A second window shows that nothing of the first blocks a new one. With no box up, the same
    // request has to close it directly.
    auto* again = MostrelWindow::launchNormal ("Banka", std::make_unique<BankaManager>(), nullptr, nullptr);
    juce::Component::SafePointer<MostrelWindow> second (again);
    ASSERT_TRUE (waitUntilShown (again));
    askManagerToClose (*again);
    for (int i = 0; i < 100 && second != nullptr; ++i)
        pump (30);
    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
