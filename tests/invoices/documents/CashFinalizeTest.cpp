/*
 * Tests the window that closes a period of one register, in mode 1 for cash, card and cheque and
 * in mode 2 for transfers and others. The tests store invoices, open CashFinalize with a mode,
 * premises and register, and compare its tabs, its period and the zakljucek row it writes. A
 * period begins where the last closing of the same mode, premises and register ended. Answers to
 * the confirmation are queued before the action that asks for it, and child windows are closed
 * before the window itself is destroyed.
 */
#include "ClosingFixture.h"

#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/PostingRollback.h"

#include "data/settings/SettingsStore.h"
#include "invoices/documents/CashFinalize.h"
#include "invoices/RacunRecord.h"
#include "invoices/documents/CashTabbedComponent.h"
#include "ui/UiSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

#include <future>
#include <optional>
#include <thread>

namespace
{
    // The same text form as getPeriodEnd() and the stored dates, so they can be compared as
    // strings.
    juce::String sqlTime (juce::Time t)
    {
        return t.formatted ("%Y-%m-%d %H:%M:%S");
    }

    int rowsOf (CashFinalize& window, int tab)
    {
        return window.getTabs()->getContent (tab)->getNumRows();
    }

    /** The print dialog closes before its screen goes. */
    void closeChildren (CashFinalize& window)
    {
        // The dispatch loop runs for 30 ms so that messages from the closing children are handled
        // while the window still exists.
        window.closeAllChildWindows();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
} // namespace

class CashFinalizeTest : public ClosingTest
{
protected:
    /** The documents of a closing by hand, all of premises 3, register 5. */
    void writeDocumentsOfEveryMethod()
    {
        // The arguments are method, date, quantity, net price, rate and amount paid. At the
        // reduced rate below, 86.27 net becomes 94.47 gross, of which only 50.00 is paid, so the
        // total and the paid sum of a closing differ.
        invoice (2, daysAgo (3), "1", "100.00", general, "122.00");    // cash 122.00
        invoice (2, daysAgo (2), "1", "86.27", reduced, "50.00");      // cash 94.47
        invoice (3, daysAgo (2), "1", "50.00", general, "61.00");      // card 61.00
        invoice (1, daysAgo (1), "1", "20.00", general, "0");          // cheque 24.40
        invoice (5, daysAgo (1), "1", "100.00", exempt, "0");          // transfer 100.00
        invoice (4, daysAgo (1), "1", "10.00", exempt, "10.00");       // giro: in no closing
        // The trailing arguments name premises 3 and register 6; the calls above leave them out
        // and get register 5.
        invoice (2, daysAgo (1), "1", "10.00", exempt, "10.00", 3, 6); // another register
    }

    int closings() { return std::stoi (db.value ("SELECT COUNT(*) FROM zakljucek")); }

    // The row with the highest id is the newest closing. With no closing the result is empty, so
    // callers check for 8 columns before indexing.
    std::vector<std::optional<std::string>> lastClosing()
    {
        auto rows = db.rows ("SELECT tip, avtor, poslovni, blagajna, znesek, placano, datum, opomba FROM zakljucek "
                             "ORDER BY id DESC LIMIT 1");
        return rows.empty() ? std::vector<std::optional<std::string>>() : rows.front();
    }
};

TEST_F (CashFinalizeTest, theTabsOfEachModeWithTheirCaptions)
{
    struct Case
    {
        int mode;
        juce::StringArray captions;
    };
    // The captions are translation keys, translated before comparing. Mode 3 still has a tab
    // component, but with no tabs in it.
    const Case cases[] = {
        {1, {"NP_Gotovina", "NP_Kartica", "NP_Cek", "DDVPregledRacuni"}},
        {2, {"NP_TRR", "NP_ERacun", "NP_Kompenzacija", "DDVPregledRacuni"}},
        {3, {}},
    };
    for (const auto& c : cases)
    {
        CashFinalize window (c.mode, 3, 5);
        auto* tabs = window.getTabs();
        ASSERT_NE (tabs, nullptr);
        juce::StringArray expected;
        for (auto& key : c.captions)
            expected.add (juce::translate (key));
        EXPECT_EQ (tabs->getTabNames(), expected) << c.mode;
        EXPECT_EQ (tabs->getNumContents(), c.captions.size());
        EXPECT_EQ (window.getWidth(), 800);
    }

    // A new look: every table hears of it, shown or not, and the tab bar follows the label font.
    CashFinalize window (1, 3, 5);
    auto* tabs = window.getTabs();
    EXPECT_EQ (tabs->getTabBarDepth(), 30);
    // Taken from tab 3 before the change; both font checks below compare against this height.
    const auto hiddenFont = tabs->getContent (3)->tableFont.getHeight();
    SettingsStore::current().setValue (UiSettingKeys::fontsizeMm, 9);
    // The new size must be in the settings and the look reinstalled before the window is told,
    // because the tables and the tab bar take their sizes from the look then in force.
    reinstallLook();
    window.sendLookAndFeelChange();
    // getLabelFont needs a label to ask about; this one is never shown.
    juce::Label scratch;
    const int depth = (int) (2.0f * juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (scratch).getHeight());
    // If the new depth were also 30, the next check would pass even for a tab bar that ignored the
    // change.
    ASSERT_NE (depth, 30);
    EXPECT_EQ (tabs->getTabBarDepth(), depth);
    EXPECT_GT (tabs->getContent (3)->tableFont.getHeight(), hiddenFont) << "a tab not shown";
    EXPECT_GT (tabs->getContent (0)->tableFont.getHeight(), hiddenFont) << "the tab shown";
    EXPECT_EQ (tabs->getTabBackgroundColour (2), tabs->findColour (juce::TabbedComponent::backgroundColourId));
}

TEST_F (CashFinalizeTest, thePeriodStartsAtTheLastClosingWhichCannotBeChanged)
{
    // One second before and exactly at the end of the closing stored further down, to show on
    // which side of the border each falls.
    invoice (2, "2024-03-31 17:59:59", "1", "10.00", exempt, "10.00");
    invoice (2, "2024-03-31 18:00:00", "1", "20.00", exempt, "20.00");
    {
        // No closing yet: every document since 1970, up to the moment the window opened.
        ClockBracket opening;
        // The period's end is taken from the clock during construction, so the bracket is opened
        // before and closed right after it; an exact time could not be expected.
        CashFinalize window (1, 3, 5);
        opening.close();
        // The default start is spelled with colons in its date, unlike the start taken from a
        // closing below. Tests that compare the text depend on this spelling.
        EXPECT_EQ (window.getPeriodStart(), "1970:01:01 12:00:00");
        EXPECT_EQ (window.getStartPicker()->getTime().formatted ("%Y-%m-%d"), "1970-01-01");
        EXPECT_EQ (rowsOf (window, 0), 2);
        EXPECT_TRUE (opening.contains (window.getEndPicker()->getTime()));
        EXPECT_EQ (window.getPeriodEnd(), sqlTime (window.getEndPicker()->getTime()));
    }

    // Only this closing matches in mode, premises and register. The two after it end later, so if
    // either were taken by mistake the period would start on 2024-05-31.
    closing (1, 3, 5, "2024-03-31 18:00:00");
    closing (2, 3, 5, "2024-05-31 18:00:00"); // of the other kind
    closing (1, 3, 6, "2024-05-31 18:00:00"); // of another register
    CashFinalize window (1, 3, 5);
    EXPECT_EQ (window.getPeriodStart(), "2024-03-31 18:00:00");
    EXPECT_EQ (window.getStartPicker()->getTime().formatted ("%Y-%m-%d"), "2024-03-31");
    // The start is inclusive: 18:00:00 is listed, while 17:59:59 belongs to the closed period.
    EXPECT_EQ (rowsOf (window, 0), 1) << "the document at the closing's end is in the next period";

    auto* start = window.getStartPicker();
    EXPECT_FALSE (start->isEnabled());
    // Called directly, past the disabled state, to show that the handler itself opens no calendar.
    start->buttonClicked();
    EXPECT_FALSE (start->isPopupShown());
    EXPECT_EQ (start->getTime().formatted ("%Y-%m-%d"), "2024-03-31");
}

TEST_F (CashFinalizeTest, aPickedEndReloadsTheTabsAndAFutureOneEndsNow)
{
    invoice (2, daysAgo (10), "1", "10.00", exempt, "10.00");
    invoice (2, daysAgo (2), "1", "20.00", exempt, "20.00");
    CashFinalize window (1, 3, 5);
    ASSERT_EQ (rowsOf (window, 0), 2);

    auto* end = window.getEndPicker();
    // Five days ago lies between the two invoices, so only the one from ten days ago remains.
    setCalendarDate (*end, daysAgo (5));
    pump();
    EXPECT_EQ (window.getPeriodEnd(), juce::String (daysAgo (5)));
    EXPECT_EQ (rowsOf (window, 0), 1);
    EXPECT_TRUE (dialogs.getShown().empty());

    const auto future = sqlTime (now + juce::RelativeTime::days (3));
    // The future end is replaced by the current time while the change is handled, so the bracket
    // spans both the pick and the pump.
    ClockBracket picking;
    setCalendarDate (*end, future);
    pump();
    picking.close();
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].title, juce::translate ("Opozorilo"));
    EXPECT_EQ (dialogs.getShown()[0].text, juce::translate ("Obdobje ne sme biti daljse od sedaj"));
    // With the end moved back to now, the invoice from two days ago is in the period again.
    EXPECT_EQ (rowsOf (window, 0), 2);
    EXPECT_TRUE (picking.contains (window.getPeriodEnd())) << "the period ends when the date was picked";
    EXPECT_EQ (sqlTime (end->getTime()), future) << "the calendar keeps the picked date";
    // The tab's own condition must carry the replaced end, not the date still shown in the
    // calendar. The cast gives null if the tab's table is not a PorociloPogoj.
    auto* condition = dynamic_cast<PorociloPogoj*> (window.getTabs()->getContent (1));
    ASSERT_NE (condition, nullptr);
    EXPECT_EQ (condition->getEndDate(), window.getPeriodEnd());
    EXPECT_EQ (condition->getStartDate(), "1970:01:01 12:00:00");

    window.prepareToClose();
    auto& settings = SettingsStore::current();
    // What is remembered comes from the calendars: the end is the future date although the period
    // ended earlier, and the start has dashes where the period's text has colons.
    EXPECT_EQ (settings.getValue (DocumentSettingKeys::cashFinalizeEnddate), future);
    EXPECT_EQ (settings.getValue (DocumentSettingKeys::cashFinalizeStartdate), "1970-01-01 12:00:00");

    // The remembered dates fill the calendars, never the period.
    ClockBracket reopening;
    CashFinalize reopened (1, 3, 5);
    reopening.close();
    EXPECT_EQ (reopened.getPeriodStart(), "1970:01:01 12:00:00");
    EXPECT_TRUE (reopening.contains (reopened.getPeriodEnd()));
    // Shows that the remembered start was really read, so the default period above is not just the
    // result of empty settings.
    EXPECT_TRUE (log.contains ("nalozeno startdate:1970-01-01 12:00:00"));
}

TEST_F (CashFinalizeTest, aClosingWritesTheTotalsOfItsModeWithThePeriodEnd)
{
    writeDocumentsOfEveryMethod();
    struct Case
    {
        int mode;
        int rows[4];
        // The first two are the texts read back from the database, the third a piece of the logged
        // statement. The statement has two decimals, 233.00, where the column reads back as 233.
        const char *znesek, *placano, *statement;
    };
    // Mode 1 totals 122.00 + 94.47 + 61.00 + 24.40 = 301.87, with 122.00 + 50.00 + 61.00 = 233.00
    // paid. Mode 2 has only the unpaid transfer of 100.00. The last tab has 2 rows for mode 1,
    // whose four invoices use two rates, and 1 for mode 2, which has only the exempt rate.
    const Case cases[] = {{1, {2, 1, 1, 2}, "301.87", "233", ",301.87,233.00,'"},
                          {2, {1, 0, 0, 1}, "100", "0", ",100.00,0.00,'"}};
    for (const auto& c : cases)
    {
        CashFinalize window (c.mode, 3, 5);
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_EQ (rowsOf (window, tab), c.rows[tab]) << c.mode << " tab " << tab;

        dialogs.thenAnswer (1);
        // Cleared so that the statement found below can only come from this closing.
        log.clear();
        EXPECT_TRUE (window.buttonAction (1));
        // The action succeeds yet the window stays open, now with its print dialog.
        EXPECT_FALSE (window.getCloseWindow());
        const auto row = lastClosing();
        ASSERT_EQ (row.size(), 8u);
        EXPECT_EQ (row[0], std::to_string (c.mode));
        EXPECT_EQ (row[1], "1") << "author: the placeholder partner";
        EXPECT_EQ (row[2], "3");
        EXPECT_EQ (row[3], "5");
        EXPECT_EQ (row[4], c.znesek);
        EXPECT_EQ (row[5], c.placano);
        EXPECT_EQ (row[6], window.getPeriodEnd().toStdString());
        EXPECT_EQ (row[7], "");
        EXPECT_TRUE (log.contains (c.statement)) << c.mode;
        closeChildren (window);
    }
    // One closing for each mode: the first did not end the period of the second, which still found
    // its transfer.
    EXPECT_EQ (closings(), 2);

    // The next period starts at the closing's end: nothing left to close.
    CashFinalize next (1, 3, 5);
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ (rowsOf (next, tab), 0);
}

TEST_F (CashFinalizeTest, okClosesThePeriodOnlyOnYesAndKeepsTheWindowOpenAfterIt)
{
    struct Case
    {
        const char* what;
        int prem, reg;
        std::vector<std::pair<int, std::string>> documents; ///< method and gross (exempt)
        // 1 is Yes, 2 is No and 0 is Cancel. Without a value no answer is queued, as an empty
        // closing only shows a notice.
        std::optional<int> answer;
        bool result, closes;
        const char* written; ///< the znesek text of the statement, or null for no row
    };
    // Declining counts as success and closes the window, while a failed write returns false and
    // keeps it open. The sums are 12.5 + 10 = 22.50 and -30.00 + 10 = -20.00, so a closing may be
    // negative. The failing case must stay last, because the check after the loop reads the log it
    // leaves.
    const Case cases[] = {
        {"every tab empty", 3, 6, {}, std::nullopt, true, true, nullptr},
        {"No", 3, 5, {{2, "5.00"}}, 2, true, true, nullptr},
        {"Cancel", 3, 5, {{2, "5.00"}}, 0, true, true, nullptr},
        {"Yes", 3, 5, {{2, "12.5"}, {3, "10"}}, 1, true, false, ",22.50,"},
        {"credit notes", 3, 5, {{2, "-30.00"}, {3, "10"}}, 1, true, false, ",-20.00,"},
        {"premises without a row", 99, 5, {{2, "5.00"}}, 1, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        // A closing left from the case before would move the start of the period and add to the
        // count, which is expected to be 0 or 1.
        db.exec ("DELETE FROM postavka");
        db.exec ("DELETE FROM racun");
        db.exec ("DELETE FROM zakljucek");
        // A minus sign becomes a quantity of -1 with a positive price, and the last argument
        // changes from 0 to 2: "-30.00" is stored as -1 times 30.00. The rate is exempt, so the
        // price is also the gross.
        for (auto& [method, gross] : c.documents)
            invoice (method, daysAgo (1), gross[0] == '-' ? "-1" : "1", gross[0] == '-' ? gross.substr (1) : gross,
                     exempt, "0", c.prem, c.reg, gross[0] == '-' ? 2 : 0);

        CashFinalize window (1, c.prem, c.reg);
        if (c.answer)
            dialogs.thenAnswer (*c.answer);
        log.clear();
        // The list of shown dialogs keeps growing over the cases, so each case checks for exactly
        // one more.
        const auto shownBefore = dialogs.getShown().size();
        EXPECT_EQ (window.okAction(), c.result) << c.what;
        EXPECT_EQ (window.getCloseWindow(), c.closes) << c.what;
        EXPECT_EQ (dialogs.getUnexpected(), 0) << c.what;
        ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1) << c.what;
        const auto& box = dialogs.getShown().back();
        EXPECT_EQ (box.title, juce::translate ("Finalizing"));
        EXPECT_EQ (box.text, juce::translate (c.answer ? "Zelis zakljuciti Zakljucek?" : "Zakljucek je prazen"));

        const bool stored = c.written != nullptr;
        EXPECT_EQ (closings(), stored ? 1 : 0) << c.what;
        // The print dialog opens only after a closing was written, not after a refusal, an empty
        // period or a failed write.
        EXPECT_EQ (window.getPrintDialog() != nullptr, stored) << c.what;
        if (stored)
        {
            EXPECT_TRUE (log.contains (c.written)) << c.what;
            auto& settings = window.getPrintDialog()->getSettings();
            EXPECT_EQ (settings.getPrefix(), "printblagajna");
            EXPECT_EQ (settings.getValue (juce::Identifier ("title")).toString(), "blagajna");
            EXPECT_EQ (settings.getValue (juce::Identifier ("printname")).toString(), "blagajna");
            EXPECT_EQ ((int) settings.getValue (juce::Identifier ("papersize")).getValue(), 1);
        }
        if (!c.result)
        {
            // The message starts with a fixed translated line; the text after the line break is
            // not compared.
            EXPECT_TRUE (window.getErrorMessage().startsWith (TRANS ("Zakljucka ni mogoce zapisati") + "\n"))
                << c.what << ": " << window.getErrorMessage();
        }
        closeChildren (window);
    }
    // The log is cleared before each okAction(), so this error belongs to the last case, whose
    // premises have no row.
    EXPECT_TRUE (log.contains ("SQL error"));
}

TEST_F (CashFinalizeTest, aClosingIsStoredWholeOrNotAtAll)
{
    // Declared outside the check because the window and its print dialog must still exist when the
    // children are closed at the end.
    std::unique_ptr<CashFinalize> window;
    PostingRollback::check (db, {"closing of a cash and a card invoice",
                                 {"zakljucek"},
                                 [&]
                                 {
                                     invoice (2, daysAgo (2), "1", "10.00", exempt, "10.00");
                                     invoice (3, daysAgo (1), "1", "7.25", exempt, "7.25");
                                 },
                                 [&]
                                 {
                                     // Built inside the action, after the invoices are stored, so
                                     // that its period and tabs include them.
                                     window = std::make_unique<CashFinalize> (1, 3, 5);
                                     return window->okAction() ? juce::Result::ok()
                                                               : juce::Result::fail (window->getErrorMessage());
                                 },
                                 {1}});
    // 10.00 in cash and 7.25 by card make 17.25.
    EXPECT_EQ (lastClosing().at (4), "17.25");
    closeChildren (*window);
}

TEST_F (CashFinalizeTest, aDocumentIssuedElsewhereWhileTheWindowIsOpenIsCounted)
{
    invoice (2, daysAgo (2), "1", "10.00", exempt, "10.00");
    CashFinalize window (1, 3, 5);
    // Fixes the starting point: the tabs were loaded before the card invoice existed, so the total
    // below is right only if the closing reads the documents again.
    ASSERT_EQ (rowsOf (window, 0), 1);

    // Another workstation issues a card invoice dated before the period's end.
    invoice (3, daysAgo (1), "1", "7.25", exempt, "7.25");
    SettingsStore::current().setValue (PartnerSettingKeys::uporabnikId, 1);
    dialogs.thenAnswer (1);
    EXPECT_TRUE (window.okAction());
    const auto row = lastClosing();
    ASSERT_EQ (row.size(), 8u);
    EXPECT_EQ (row[4], "17.25");
    EXPECT_EQ (row[5], "17.25");
    // The card tab was empty when the window opened and is refreshed by the closing.
    EXPECT_EQ (rowsOf (window, 1), 1) << "the tab shows what was closed";
    closeChildren (window);

    // An invoice dated inside the closed period is no longer open.
    racun late;
    late.tip = 0;
    late.nacinplacila = 3;
    late.datum = daysAgo (1);
    late.fubprem = 3;
    late.blagajnaid = 5;
    EXPECT_FALSE (CashFinalize::isOpen (late));
}

TEST_F (CashFinalizeTest, aClosingWaitsForAnIssueUnderWayAndCountsItsDocument)
{
    invoice (2, daysAgo (2), "1", "10.00", exempt, "10.00");
    CashFinalize window (1, 3, 5);

    // Another workstation issues a document: its tables stay locked while it
    // writes, until the closing is seen waiting for them.
    std::promise<void> locked;
    // Written by the thread and read only after join(), which makes the plain bool enough.
    bool waited = false;
    // From here until join() only the thread uses db. The closing must run on another connection,
    // as a session does not wait for its own table locks.
    std::thread issue (
        [&]
        {
            // With autocommit off, the transaction and the table locks can be held together; START
            // TRANSACTION would release the locks.
            db.exec ("SET autocommit=0");
            db.exec ("LOCK TABLES racun WRITE, postavka WRITE, zakljucek WRITE");
            locked.set_value();
            // The invoice is written only once another session is seen waiting, so it cannot have
            // been there when the closing asked for its locks.
            waited = db.waitForLockWaiter();
            invoice (2, daysAgo (1), "1", "4.50", exempt, "4.50");
            // The commit comes before the unlock, so the invoice is already visible when the
            // closing is let through.
            db.exec ("COMMIT");
            db.exec ("UNLOCK TABLES");
            db.exec ("SET autocommit=1");
        });
    locked.get_future().wait();
    dialogs.thenAnswer (1);
    const bool closed = window.okAction();
    issue.join();
    EXPECT_TRUE (waited) << "the closing waited for the issue's locks";
    EXPECT_TRUE (closed);
    const auto row = lastClosing();
    ASSERT_EQ (row.size(), 8u);
    // 10.00 + 4.50: the invoice written during the wait is in the total, and the cash tab shows
    // both.
    EXPECT_EQ (row[4], "14.5");
    EXPECT_EQ (rowsOf (window, 0), 2);
    closeChildren (window);
}

TEST_F (CashFinalizeTest, printOpensTheDialogOnceAndOtherCommandsAreRefused)
{
    CashFinalize window (2, 3, 5);
    EXPECT_TRUE (window.buttonAction (8));
    ASSERT_NE (window.getPrintDialog(), nullptr);
    // A second request is not an error: it returns true and only logs that the dialog is already
    // open.
    EXPECT_TRUE (window.buttonAction (8));
    EXPECT_TRUE (log.contains ("print okno je se odprto"));
    closeChildren (window);

    // An unknown command returns false and leaves a note in the log.
    EXPECT_FALSE (window.buttonAction (4));
    EXPECT_TRUE (log.contains ("PAZI ta gumb nima nobene povezave."));
    // Command 0 closes the window without asking or writing, so the count of closings stays 0.
    EXPECT_TRUE (window.buttonAction (0));
    EXPECT_TRUE (window.getCloseWindow());
    EXPECT_EQ (closings(), 0);
}
