/*
 * Drives the actions of a PregledBazeRacun document browser against rows in a test database: open,
 * new, pay, delete, print, and single and double clicks. A typical test inserts documents with
 * addDocument and addLine, loads them through openBrowser, marks a row, queues the reply to an
 * expected question with dialogs.thenAnswer, and then runs the action. The result is read from the
 * browser's child window, the boxes shown, the log and the tables. The end of a child window is
 * played by setExitValue followed by notifyListener, and until then the browser counts as busy.
 * The functions that make delivery-note and received-invoice windows are static members of the
 * browser, so they outlive a test and have to be reset by hand.
 */
#include "BrowserFixture.h"

#include "partners/PartnerSettingKeys.h"
#include "tests/support/PostingRollback.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "invoices/Racun.h"
#include "invoices/RacunPlacaj.h"
#include "invoices/documents/DocumentsScreens.h"
#include "invoices/documents/PRacun.h"
#include "invoices/documents/Prenosnica.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/printdialog/PrintDialog.h"
#include "warehouse/PrenosnicaFactory.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"
#include "tests/support/TestCompany.h"

namespace
{
    /** The browser with documents that the editor can open: user 7, the
        company registered for VAT. */
    class ActionsTest : public BrowserTest
    {
    protected:
        // The user and the company are put in place after the base's set-up and before the test
        // body builds its first browser, so browsers and editors created there find both.
        void SetUp() override
        {
            BrowserTest::SetUp();
            SettingsStore::current().setValue (PartnerSettingKeys::uporabnikId, 7);
            TestCompany().tipdavka (1).install();
        }

        // Undoes SetUp in reverse order. GoogleTest calls this after a failed ASSERT as well, so
        // the installed company does not carry over into the next test.
        void TearDown() override
        {
            TestCompany::forget();
            BrowserTest::TearDown();
        }

        /** A browser of the issued documents of 2024 of that type filter. */
        static std::unique_ptr<PregledBazeRacun> openBrowser (int tip = 3, bool issued = true)
        {
            // The constructor has already chosen a type and a year from the settings. The two
            // filter fields are written directly here, past tipValue and letoValue, so no change
            // callback runs and the explicit reload is what makes the list follow them. Type 3 is
            // the combined filter of issued mode; it lists types 0 and 2 but not quotations, type
            // 1.
            auto browser = std::make_unique<PregledBazeRacun> (issued);
            browser->filter.tip = tip;
            browser->filter.leto = 2024;
            browser->reload();
            return browser;
        }

        // Adds the document's row to the selection. The last false tells the JUCE table not to
        // deselect the others first, so calls for several ids leave them all marked, which the
        // deletion tests use. An id that is not listed changes nothing and raises no failure.
        static void select (PregledBazeRacun& browser, int id)
        {
            for (int i = 0; i < browser.getNumRows(); ++i)
                if (browser.getRow (i)->getIntAttribute ("id") == id)
                    browser.getTable().selectRow (i, false, false);
        }

        // Null when the browser has no child window, which is how the tests tell that an action
        // opened no editor.
        static Racun* openedDocument (PregledBazeRacun& browser) { return screenOf<Racun> (browser.childWindow.get()); }
    };

    TEST_F (ActionsTest, anOpenDocumentWindowHoldsTheBrowserUntilItEnds)
    {
        // The two string arguments extend the column list and the value list of the insert, which
        // is why both begin with a comma. They have to name the same number of columns and values.
        const int id = addDocument (0, 10, ", kupecracun", ", 20");
        // A second document gives the list another row, so finding the first one selected again
        // after the reload is a choice by id and not the effect of a single-row list.
        const int other = addDocument (0, 10);
        auto browser = openBrowser();
        // Baseline for the counts below. The checks compare with it instead of with fixed numbers,
        // so windows that were open before do not matter.
        const int windows = openWindows();

        EXPECT_FALSE (browser->editAction());
        EXPECT_EQ (browser->getErrorMessage(), juce::translate ("Racun ni izbran"));
        EXPECT_EQ (openWindows(), windows);

        select (*browser, id);
        ASSERT_TRUE (browser->buttonAction (3));
        auto* document = openedDocument (*browser);
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getId(), id);
        auto* child = browser->childWindow.get();
        for (int command : {4, 1, 8, 2})
            EXPECT_TRUE (hasVisibleButton (child, command)) << command;

        // Busy: no command, no click, not even close reaches the browser.
        EXPECT_TRUE (browser->isBusy());
        // Clears the flag first, so that the check after the loop shows that none of the commands
        // asked the browser to close.
        browser->setCloseWindow (false);
        // While busy, buttonAction still answers true: the value means that the command was dealt
        // with, not that it was carried out. The proof that nothing happened is the unchanged
        // close flag and a window count that stays at the baseline plus the one open editor.
        for (int command : {0, 1, 2, 3, 5, 6, 8})
            EXPECT_TRUE (browser->buttonAction (command)) << command;
        EXPECT_FALSE (browser->getCloseWindow());
        EXPECT_EQ (openWindows(), windows + 1);
        const auto* remembered = browser->selectedRowElement;
        browser->cellClicked (1, 1, mouseEventAt (browser->getTable(), {5, 5}));
        EXPECT_EQ (browser->selectedRowElement, remembered);

        // Issued: the browser closes the window, reloads and selects the document again.
        browser->setReferencedRow ("id", juce::String (id));
        // A reload writes its query into sql, so a text that no query would produce works as a
        // marker: if it is still there afterwards, no reload took place. The other tests use the
        // same trick.
        browser->sql = "not reloaded";
        // The exit value has to be in place before the listener is notified, since it decides what
        // the browser does with the window.
        child->setExitValue (1);
        child->notifyListener();
        pump();
        EXPECT_FALSE (browser->isBusy());
        EXPECT_NE (browser->sql, "not reloaded");
        EXPECT_EQ (openWindows(), windows);
        ASSERT_NE (browser->getSelectedRow(), nullptr);
        EXPECT_EQ (browser->getSelectedRow()->getIntAttribute ("id"), id);
        juce::ignoreUnused (other);

        // A storno closes the window as well; any other end leaves it to its own bar.
        for (auto [exitValue, closes] : {std::pair{12, true}, {0, false}})
        {
            select (*browser, id);
            ASSERT_TRUE (browser->editAction());
            auto* window = browser->childWindow.get();
            ASSERT_NE (window, nullptr);
            // Counted while the editor is open, so a closed editor gives one less. With exit value
            // 12 the count drops by one; with 0 it stays, although the browser is free again in
            // both cases.
            const int open = openWindows();
            window->setExitValue (exitValue);
            window->notifyListener();
            pump();
            EXPECT_FALSE (browser->isBusy()) << exitValue;
            EXPECT_EQ (openWindows(), closes ? open - 1 : open) << exitValue;
        }

        // A window that is none of the browser's own is only logged.
        auto stranger = std::make_unique<PregledBazeRacun> (true);
        // The foreign window is neither the browser's child nor in one of its button slots, so the
        // look-up ends with index -1, which the log line carries.
        auto* foreign = MostrelWindow::launchNormal ("x", std::move (stranger), nullptr, nullptr);
        browser->changeListenerCallback (foreign);
        EXPECT_TRUE (log.contains ("FATAL ERROR: mwindows index -1"));
    }

    TEST_F (ActionsTest, aNewDocumentIsEmptyOrACopyOfTheSelectedOne)
    {
        // A quotation, type 1, with a buyer and one line. The copy cases expect the buyer
        // austrian, so that constant and the 21 given here have to be the same partner.
        const int source = addDocument (1, 30, ", kupecracun", ", 21");
        addLine (source, "2", "10", 7);
        // The complete row is kept as text and compared after the last case, so a copy that
        // changed any column of its source would show.
        const auto before = db.rows ("SELECT * FROM racun WHERE id=" + std::to_string (source));

        struct Case
        {
            const char* name;
            int filter;
            bool selected;
            int answer; // -1 for no question
            bool opens;
            int tip;   // of the new document
            int kupec; // its buyer: the source's for a copy
        };
        // Answers are 0 for Cancel, 1 for Yes and 2 for No. The type of the new document follows
        // the filter and not the source: the quotation has type 1, yet Yes under filter 0 gives
        // type 0 with the source's buyer, while under filter 1 it gives type 1. No gives an empty
        // document with buyer 0, and without a selected row there is no question to answer.
        const Case cases[] = {
            {"nothing selected", 3, false, -1, true, 0, 0},
            {"Cancel", 0, true, 0, false, 0, 0},
            {"No", 0, true, 2, true, 0, 0},
            {"Yes: a quotation copied under filter 0 is an invoice", 0, true, 1, true, 0, austrian},
            {"filter 1", 1, true, 1, true, 1, austrian},
        };
        for (const auto& c : cases)
        {
            // The quotation is listed, then the filter changes without a reload.
            auto browser = openBrowser (1);
            if (c.selected)
                select (*browser, source);
            // Leaving out the reload keeps the quotation's row selected while the filter already
            // names another type. That is what lets the cases tell the source's type from the
            // filter's.
            browser->filter.tip = c.filter;
            if (c.answer >= 0)
                dialogs.thenAnswer (c.answer);
            const auto shown = dialogs.getShown().size();
            // True after Cancel too. Whether a document was really opened is read from
            // openedDocument below.
            ASSERT_TRUE (browser->insertAction()) << c.name;
            EXPECT_EQ (dialogs.getShown().size(), shown + (c.answer >= 0 ? 1 : 0)) << c.name;
            auto* document = openedDocument (*browser);
            ASSERT_EQ (document != nullptr, c.opens) << c.name;
            if (document != nullptr)
            {
                const auto head = document->getRacun();
                EXPECT_EQ (head.tip, c.tip) << c.name;
                EXPECT_EQ (head.kupecracun, c.kupec) << c.name;
                // An id below 1 marks a head that has no stored row yet, so the copy does not
                // carry the id of its source.
                EXPECT_LT (head.id, 1) << c.name;
                browser->childWindow->closeMW();
                pump();
            }
        }
        EXPECT_EQ (db.rows ("SELECT * FROM racun WHERE id=" + std::to_string (source)), before);

        // Received documents get the received kind.
        auto received = openBrowser (13, false);
        EXPECT_TRUE (received->insertAction());
    }

    TEST_F (ActionsTest, onlyNeverIssuedDocumentsAreDeletedAndWithTheirLines)
    {
        struct Case
        {
            const char* name;
            std::vector<int> statuses;
            bool journalled;
            bool issuedMeanwhile;
            int answer;
            bool deleted;
            const char* error;
        };
        // The cases separate two stages. A cancelled document, status 26, among three selected
        // ones blocks the whole deletion, and no answer is queued because the refusal needs no
        // question. A journal link or a status changed in the meantime has to be refused even
        // though the answer Yes is waiting. Declining the question gives an error text of its own.
        const Case cases[] = {
            {"one of three cancelled", {10, 26, 20}, false, false, -1, false, "Izdanih racunov ne brisemo"},
            {"never issued, with lines", {10, 20}, false, false, 1, true, ""},
            {"with a journal row", {20}, true, false, 1, false, "Izdanih racunov ne brisemo"},
            {"issued on another workstation", {10}, false, true, 1, false, "Izdanih racunov ne brisemo"},
            {"the question declined", {10}, false, false, 0, false, "Napaka pri brisanju"},
        };
        for (const auto& c : cases)
        {
            // Both tables are emptied before each case, so the counts at the end cover just the
            // documents of that case.
            db.exec ("DELETE FROM postavka");
            db.exec ("DELETE FROM racun");
            std::vector<int> ids;
            for (int status : c.statuses)
            {
                // A glavna of 5 stands for a document that already has a journal row, 0 for one
                // without. The status alone, 20, would allow the deletion, as the second case
                // shows.
                ids.push_back (addDocument (0, status, ", glavna", c.journalled ? ", 5" : ", 0"));
                addLine (ids.back(), "1", "10", 7);
            }
            auto browser = openBrowser (0);
            browser->filter.leto = 2024;
            browser->reload();
            for (int id : ids)
                for (int i = 0; i < browser->getNumRows(); ++i)
                    if (browser->getRow (i)->getIntAttribute ("id") == id)
                        browser->getTable().selectRow (i, false, false);
            // Written behind the loaded list: its row still says 10 while the table says 30. The
            // refusal therefore has to come from the stored status, read at the time of deletion.
            if (c.issuedMeanwhile)
                db.exec ("UPDATE racun SET status=30");
            if (c.answer >= 0)
                dialogs.thenAnswer (c.answer);

            EXPECT_EQ (browser->deleteAction(), c.deleted) << c.name;
            EXPECT_EQ (browser->getErrorMessage(), c.deleted ? juce::String() : juce::translate (c.error)) << c.name;
            const auto heads = std::stoi (db.value ("SELECT COUNT(*) FROM racun"));
            const auto lines = std::stoi (db.value ("SELECT COUNT(*) FROM postavka"));
            // Each document has exactly one line, so heads and lines are expected in equal
            // numbers: 0 and 0 after a deletion, or for the three documents of the first case 3
            // and 3. A deletion that stopped halfway would miss one of the two.
            EXPECT_EQ (heads, c.deleted ? 0 : (int) ids.size()) << c.name;
            EXPECT_EQ (lines, c.deleted ? 0 : (int) ids.size()) << c.name;
            browser->setErrorMessage ({});
        }
    }

    TEST_F (ActionsTest, aDeletionIsStoredWholeOrNotAtAll)
    {
        // Shared by reference between the two steps: the first fills it while inserting, the
        // second selects from it. Ids left from an earlier run would do no harm, because select
        // passes over ids that are not listed.
        std::vector<int> ids;
        PostingRollback::check (db, {"two never-issued documents with their lines",
                                     {"racun", "postavka"},
                                     [&]
                                     {
                                         for (int status : {10, 20})
                                         {
                                             ids.push_back (addDocument (0, status, ", glavna", ", 0"));
                                             // Two lines for each of two documents make a deletion
                                             // of two heads and four lines, so there is something
                                             // to be left over in both tables if it is
                                             // interrupted.
                                             addLine (ids.back(), "1", "10", 7);
                                             addLine (ids.back(), "2", "5", 7);
                                         }
                                     },
                                     [&]
                                     {
                                         // The browser is built inside the step, so its list is
                                         // loaded from the rows that exist when the deletion runs.
                                         auto browser = openBrowser (0);
                                         for (int id : ids)
                                             select (*browser, id);
                                         // Turns the browser's bool and separate error message
                                         // into one juce::Result, so that a failure arrives
                                         // together with its text.
                                         return browser->deleteAction()
                                                    ? juce::Result::ok()
                                                    : juce::Result::fail (browser->getErrorMessage());
                                     },
                                     {1}});
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun"), "0");
    }

    TEST_F (ActionsTest, payingDependsOnTheStatusAndTheFilter)
    {
        enum Opens
        {
            nothing,
            dialog,
            editor
        };
        struct Case
        {
            const char* name;
            int filter;
            bool issued;
            int status;
            const char* paidMeanwhile; // placanavrednost written after the list loaded
            int answer;                // -1 for no question
            const char* shown;
            Opens opens;
        };
        // The outcome depends on the filter first and then on the status. Filter 6 does nothing
        // without a word, and filter 1 offers to make an invoice from the quotation. Otherwise 41
        // goes straight to the pay dialog, 61 asks whether to go on, 10 offers the editor, and 26
        // gets a notice with no choice. A null text in shown means that no box may appear.
        const Case cases[] = {
            {"issued, not paid", 0, true, 41, nullptr, -1, nullptr, dialog},
            {"received, combined filter", 13, false, 41, nullptr, -1, nullptr, dialog},
            {"paid: Yes", 0, true, 61, "1000", 1, "Racun ze placan?", dialog},
            {"paid: No", 0, true, 61, "1000", 2, "Racun ze placan?", nothing},
            {"paid on another workstation since the list loaded", 3, true, 41, "1000", 2, "Racun ze placan?", nothing},
            {"not issued, Yes opens it", 0, true, 10, nullptr, 1, "Racun ni izdan, odprem?", editor},
            {"not issued, No", 0, true, 10, nullptr, 2, "Racun ni izdan, odprem?", nothing},
            {"cancelled", 0, true, 26, nullptr, -1, "Racun ni izdan", nothing},
            {"delivery notes", 6, true, 30, nullptr, -1, nullptr, nothing},
            {"quotation, Yes makes an invoice", 1, true, 30, nullptr, 1, "Racun placaj predracun", editor},
            {"quotation, No", 1, true, 30, nullptr, 2, "Racun placaj predracun", nothing},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Picks a document type that the filter lists: 6 and 1 take their own type, the other
            // issued cases (filters 0 and 3) an invoice of type 0, and received mode with filter
            // 13 a document of type 10.
            const int tip = c.filter == 6 ? 6 : c.filter == 1 ? 1 : c.issued ? 0 : 10;
            const int id = addDocument (tip, c.status, ", kupecracun", ", 20");
            addLine (id, "1", "10", 7);
            auto browser = openBrowser (c.filter, c.issued);
            select (*browser, id);
            // The list is already loaded, so its row keeps the old paid value. In the case with
            // status 41 the row still looks unpaid, and the question appears only if payAction
            // reads the database again: 1000 is far more than the single line of 10.
            if (c.paidMeanwhile != nullptr)
                db.exec (std::string ("UPDATE racun SET placanavrednost=") + c.paidMeanwhile
                         + " WHERE id=" + std::to_string (id));
            if (c.answer >= 0)
                dialogs.thenAnswer (c.answer);
            const auto shown = dialogs.getShown().size();

            auto* window = browser->payAction();

            if (c.shown == nullptr)
            {
                EXPECT_EQ (dialogs.getShown().size(), shown);
            }
            else
            {
                ASSERT_EQ (dialogs.getShown().size(), shown + 1);
                EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.shown));
            }

            // payAction returns just the pay dialog. When an editor is opened instead, it becomes
            // the browser's childWindow and the return value stays null, so the two outcomes are
            // checked separately.
            ASSERT_EQ (window != nullptr, c.opens == dialog);
            if (window != nullptr)
            {
                // The dialog is the pay button's, not the browser's current child.
                EXPECT_EQ (browser->childWindow.get(), nullptr);
                EXPECT_NE (screenOf<Racun::Placaj> (window), nullptr);
                EXPECT_TRUE (hasVisibleButton (window, 0));
                EXPECT_TRUE (hasVisibleButton (window, 1));
                window->closeMW();
                pump();
            }

            auto* document = openedDocument (*browser);
            ASSERT_EQ (document != nullptr, c.opens == editor);
            if (document != nullptr)
            {
                // Both ways into the editor end at type 0: the unissued invoice opens under its
                // own id, whereas the quotation leads to another document with a different id.
                EXPECT_EQ (document->getRacun().tip, 0);
                EXPECT_EQ (document->getId() == id, c.filter != 1) << "a quotation is paid by a new invoice";
                browser->childWindow->closeMW();
                pump();
            }
        }

        // Before paying, the stored status follows the paid total and the row shows it.
        const int partly = addDocument (0, 40, ", kupecracun, placanavrednost", ", 20, 3");
        addLine (partly, "1", "10", 7);
        auto browser = openBrowser (0);
        select (*browser, partly);
        auto* window = browser->payAction();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (db.value ("SELECT status FROM racun WHERE id=" + std::to_string (partly)), "50");
        EXPECT_EQ (browser->getSelectedRow()->getIntAttribute ("status"), 50);
        EXPECT_TRUE (log.contains ("racun posodobljen id:" + juce::String (partly)));
        window->closeMW();
        pump();

        // The table's selection and the remembered row are two separate pieces of state. Both are
        // cleared so that the browser has no row left to work with.
        browser->getTable().deselectAllRows();
        browser->selectedRowElement = nullptr;
        EXPECT_EQ (browser->payAction(), nullptr);
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("Racun ni izbran"));
        browser->getTable().selectRow (0, false, false);
        // A row can be selected and still name no document. Without its id attribute payAction
        // stops with a different message than for a missing selection.
        browser->getSelectedRow()->removeAttribute ("id");
        EXPECT_EQ (browser->payAction(), nullptr);
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("Racun ni veljaven"));
    }

    TEST_F (ActionsTest, thePayButtonKeepsTheDialogAndReloadsWhenItEnds)
    {
        const int id = addDocument (0, 41, ", kupecracun", ", 20");
        addLine (id, "1", "10", 7);
        auto browser = openBrowser (0);
        // buttonCommands, buttons and buttonWindows share one index, so the position of command 3
        // finds the pay button and the slot that holds its window.
        const int pay = browser->buttonCommands.indexOf (3);
        ASSERT_GE (pay, 0);

        for (auto [exitValue, reloads] : {std::pair{0, false}, {1, true}})
        {
            SCOPED_TRACE (exitValue);
            select (*browser, id);
            // Goes through the button, unlike the direct payAction calls above, because it is the
            // click that stores the returned dialog in the button's slot and makes the browser
            // busy.
            browser->buttonClicked (browser->buttons[pay]);
            auto* window = browser->buttonWindows[pay].get();
            ASSERT_NE (window, nullptr);
            EXPECT_TRUE (browser->isBusy());

            // While it is open every button only brings it forward.
            const int windows = openWindows();
            browser->buttonClicked (browser->buttons[pay]);
            EXPECT_EQ (browser->buttonWindows[pay].get(), window);
            EXPECT_EQ (openWindows(), windows);

            browser->sql = "not reloaded";
            window->setExitValue (exitValue);
            // The checks follow without a pump, so the reload, the emptied slot and the end of the
            // busy state must happen inside this call. Exit value 1 reloads the list; 0 just
            // releases the button.
            window->notifyListener();
            EXPECT_EQ (browser->sql != "not reloaded", reloads);
            EXPECT_EQ (browser->buttonWindows[pay].get(), nullptr);
            EXPECT_FALSE (browser->isBusy());
            // The browser has let go of the dialog without closing it. The test closes it through
            // its own pointer before the next round opens another.
            window->closeMW();
            pump();
        }
    }

    TEST_F (ActionsTest, aSecondClickOnTheRememberedRowForgetsIt)
    {
        addDocument (0, 10);
        addDocument (0, 10);
        auto browser = openBrowser();
        auto& table = browser->getTable();
        const auto click = mouseEventAt (table, {5, 5});

        // A JUCE table selects the row before it reports the click to its model. The direct
        // cellClicked calls skip the table, so the selection is made by hand first.
        table.selectRow (0);
        browser->cellClicked (0, 1, click);
        EXPECT_EQ (browser->selectedRowElement, browser->getRow (0));
        // The second click clears the remembered row and the selection together. The third one,
        // after a new selection, remembers the row again, so clicking works as a toggle.
        browser->cellClicked (0, 1, click);
        EXPECT_EQ (browser->selectedRowElement, nullptr);
        EXPECT_EQ (browser->getSelectedRow(), nullptr);
        table.selectRow (0);
        browser->cellClicked (0, 1, click);
        EXPECT_EQ (browser->selectedRowElement, browser->getRow (0));

        // The return key leaves a log line and opens no window.
        browser->returnKeyPressed (0);
        EXPECT_TRUE (log.contains ("return key pressed"));
        EXPECT_EQ (openWindows(), 0);
    }

    TEST_F (ActionsTest, theMainWindowOpensBothBrowsers)
    {
        // Starts from an empty registry, so an enabled button below is owed to
        // registerDocumentsScreens and not to an earlier test.
        MainScreens::clear();
        registerDocumentsScreens();
        for (auto [screen, issued, title] :
             {std::tuple{8, true, "PregledIzdRacunov"}, std::tuple{9, false, "PregledRacunov"}})
        {
            SCOPED_TRACE (title);
            const int index = MainContentComponent::buttonIndexOf (screen);
            ASSERT_GE (index, 0);

            // Built after the registration, because the test expects its buttons to be enabled for
            // the registered screens from the start.
            MainContentComponent content;
            EXPECT_TRUE (content.getButton (index)->isEnabled());
            content.buttonClicked (content.getButton (index));
            auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (window->getTitle(), juce::translate (title));
            auto* browser = screenOf<PregledBazeRacun> (window);
            ASSERT_NE (browser, nullptr);
            EXPECT_EQ (browser->isIssuedMode(), issued);
            for (int command : {0, 8, 3, 5, 6})
                EXPECT_TRUE (hasVisibleButton (window, command)) << command;
            window->closeMW();
            pump();
        }
        MainScreens::clear();

        // The delivery note is installed too: the browser opens a stored note in it.
        const int note = addDocument (6, 10);
        // The screens have been cleared by now, yet the note still opens: the function that makes
        // its window is kept by the browser class and not in the main window's registry.
        auto notes = openBrowser (6);
        select (*notes, note);
        EXPECT_TRUE (notes->editAction());
        auto* opened = screenOf<Prenosnica> (notes->childWindow.get());
        ASSERT_NE (opened, nullptr);
        EXPECT_EQ (opened->getId(), note);
        EXPECT_TRUE (opened->isMedStrankama());
        // The maker is static and would stay set after this test, while another test expects that
        // a delivery note opens nothing as long as no maker is installed.
        PregledBazeRacun::setPrenosnicaMaker (nullptr);
        PrenosnicaFactory::installNote (nullptr);
    }

    TEST_F (ActionsTest, printOpensTheListsDialogAsTheBrowsersChild)
    {
        addDocument (0, 30);
        auto browser = openBrowser();
        ASSERT_TRUE (browser->buttonAction (8));
        // The print dialog takes the same childWindow place as a document editor, so it blocks the
        // browser in the same way until it ends.
        auto* dialog = screenOf<PrintDialog> (browser->childWindow.get());
        ASSERT_NE (dialog, nullptr);
        auto& options = dialog->getSettings();
        EXPECT_EQ (options.getStringValue ("title"), "pregled");
        EXPECT_EQ (options.getStringValue ("printname"), "pregled");
        EXPECT_EQ (options.getStringValue ("headerstyle"), "2");
        EXPECT_EQ (options.getPrefix(), "PregledBazeRacun");
        EXPECT_TRUE (browser->isBusy());
        const auto& shown = dialog->getShownOptions();
        for (auto* offered : {"lang", "papersize"})
            EXPECT_TRUE (shown.contains (offered)) << offered;
        for (auto* absent : {"dobavnica", "fontsizenotes", "zbirnik"})
            EXPECT_FALSE (shown.contains (absent)) << absent;

        browser->sql = "not reloaded";
        // Even exit value 0 reloads the list after the print dialog, whereas the pay dialog with
        // the same value leaves it alone.
        browser->childWindow->setExitValue (0);
        browser->childWindow->notifyListener();
        EXPECT_FALSE (browser->isBusy());
        EXPECT_NE (browser->sql, "not reloaded");
    }

    TEST_F (ActionsTest, aDoubleClickOpensEachDocumentInItsOwnWindow)
    {
        // Installs the functions that make the windows for delivery notes and received invoices;
        // without them a double click on such a row would have nothing to open.
        registerDocumentsScreens();
        const int note = addDocument (6, 10);
        const int invoice = addDocument (0, 10, ", kupecracun", ", 20");
        const int received = addDocument (10, 10);
        struct Case
        {
            const char* name;
            int filter;
            bool issued;
            int id;
        };
        const Case cases[] = {
            {"a delivery note", 6, true, note},
            {"an invoice", 0, true, invoice},
            {"a received invoice", 13, false, received},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto browser = openBrowser (c.filter, c.issued);
            int row = -1;
            for (int i = 0; i < browser->getNumRows(); ++i)
                if (browser->getRow (i)->getIntAttribute ("id") == c.id)
                    row = i;
            ASSERT_GE (row, 0);
            // The final 2 is the number of clicks, which is what sets this apart from the single
            // clicks in the other tests.
            browser->cellClicked (row, 1, mouseEventAt (browser->getTable(), {5, 5}, {}, 2));

            auto* window = browser->childWindow.get();
            ASSERT_NE (window, nullptr);
            auto* noteWindow = screenOf<Prenosnica> (window);
            auto* receivedWindow = screenOf<PRacun> (window);
            // Found for all three kinds, so the delivery note and the received invoice are Racun
            // screens as well. Their kind is told by the two more specific look-ups, where an
            // ordinary invoice matches neither.
            auto* document = screenOf<Racun> (window);
            ASSERT_NE (document, nullptr);
            EXPECT_EQ (document->getId(), c.id);
            EXPECT_EQ (noteWindow != nullptr, c.id == note);
            EXPECT_EQ (receivedWindow != nullptr, c.id == received);
            if (noteWindow != nullptr)
            {
                EXPECT_TRUE (noteWindow->isMedStrankama());
            }
            // Two single clicks would forget the row again; a double click has to leave it
            // selected.
            EXPECT_EQ (browser->getSelectedRow()->getIntAttribute ("id"), c.id);
            window->closeMW();
            pump();
        }
        PregledBazeRacun::setPrenosnicaMaker (nullptr);
        PregledBazeRacun::setPRacunMaker (nullptr);
    }

    /** Stands in for a document window that another part of the program makes. */
    struct StandIn : public juce::Component, public MostrelWindowAction
    {
        // Keeps what the maker was called with, so a test can read the kind, id and mode back from
        // the opened window. The size is set here because the component has no content to derive
        // one from.
        StandIn (const char* kind, int id, int mode) : kind (kind), id (id), mode (mode) { setSize (100, 100); }
        juce::String kind;
        int id, mode;
    };

    TEST_F (ActionsTest, deliveryNotesAndReceivedDocumentsOpenInTheirOwnWindows)
    {
        const int note = addDocument (6, 10);
        const int received = addDocument (10, 30);

        // Without their windows nothing opens.
        auto notes = openBrowser (6);
        select (*notes, note);
        // Still true with no maker installed; the missing child window is what shows that nothing
        // was opened.
        EXPECT_TRUE (notes->editAction());
        EXPECT_EQ (notes->childWindow.get(), nullptr);

        PregledBazeRacun::setPrenosnicaMaker ([] (int id, int mode)
                                              { return std::make_unique<StandIn> ("note", id, mode); });
        PregledBazeRacun::setPRacunMaker ([] (int id, int mode)
                                          { return std::make_unique<StandIn> ("received", id, mode); });
        struct Case
        {
            const char* name;
            PregledBazeRacun* browser;
            bool insert;
            const char* kind;
            int id, mode;
        };
        auto receivedBrowser = openBrowser (13, false);
        select (*receivedBrowser, received);
        // Editing hands the maker the stored id and storedDocumentMode. A new received invoice
        // gets id 0 and mode 10, the same number that addDocument is given as the type of received
        // documents.
        const Case cases[] = {
            {"a delivery note", notes.get(), false, "note", note, Racun::storedDocumentMode},
            {"a received invoice", receivedBrowser.get(), false, "received", received, Racun::storedDocumentMode},
            {"a new received invoice", receivedBrowser.get(), true, "received", 0, 10},
        };
        for (const auto& c : cases)
        {
            if (c.insert)
            {
                // The received row is still selected, so insertAction asks whether to copy it. The
                // answer 2, No, leads to an empty document, hence the expected id 0.
                dialogs.thenAnswer (2);
                EXPECT_TRUE (c.browser->insertAction()) << c.name;
            }
            else
            {
                EXPECT_TRUE (c.browser->editAction()) << c.name;
            }
            auto* window = screenOf<StandIn> (c.browser->childWindow.get());
            ASSERT_NE (window, nullptr) << c.name;
            EXPECT_EQ (window->kind, c.kind) << c.name;
            EXPECT_EQ (window->id, c.id) << c.name;
            EXPECT_EQ (window->mode, c.mode) << c.name;
            // Ending the window frees the browser. The last two cases share one browser, and while
            // it was busy the insert would be swallowed.
            c.browser->childWindow->setExitValue (0);
            c.browser->childWindow->notifyListener();
        }
        PregledBazeRacun::setPrenosnicaMaker (nullptr);
        PregledBazeRacun::setPRacunMaker (nullptr);

        // The delivery-note browser fixes its type.
        notes->setTipPrenosnica();
        EXPECT_EQ (notes->filter.tip, 6);
        EXPECT_EQ ((int) notes->tipValue.getValue(), 6);
        EXPECT_FALSE (notes->tipChoice->isEnabled());
    }
} // namespace
