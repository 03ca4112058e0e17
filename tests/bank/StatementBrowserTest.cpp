/*
 * Drives the statement and transaction browsers against a real database and checks what they list,
 * which windows they open and what they tell their opener. Each test writes rows through the
 * fixture, loads a browser, simulates clicks on its cells or on window buttons, lets the message
 * queue run, and then compares rows, windows and dialogs. Rows are often inserted while a browser
 * is already open, so a changed row count shows that it reloaded and an unchanged one that it did
 * not.
 */
#include "tests/bank/StatementFixture.h"

namespace
{
    // Reads the rows through the browser itself, so the result keeps the displayed order and shows
    // stale content until a reload.
    juce::StringArray labelsOf (PregledBaze& browser, const char* column = "oznaka")
    {
        juce::StringArray labels;
        for (int i = 0; i < browser.getNumRows(); ++i)
            labels.add (browser.getRow (i)->getStringAttribute (column));
        return labels;
    }

    // juce::Time counts months from 0, hence month - 1: March is passed as 3 and becomes 2. Noon
    // keeps the time well away from either edge of the day. The pattern goes through translate so
    // that the expected text follows the active language.
    juce::String shownDay (int year, int month, int day)
    {
        return juce::Time (year, month - 1, day, 12, 0).formatted (juce::translate ("%Y-%m-%d"));
    }

    /** An opener that keeps the exit value and the chosen row of every message. */
    class RecordingOpener : public MostrelWindowSetup
    {
    public:
        // Adds one element to both vectors per message, so equal indexes describe the same
        // message. A failed assertion returns before either vector grows. An id of 0 stands for no
        // selected row or a window without a browser.
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            auto* w = dynamic_cast<MWindow*> (source);
            ASSERT_NE (w, nullptr);
            exits.push_back (w->getExitValue());
            auto* browser = dynamic_cast<PregledBaze*> (w->getWindowAction());
            auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
            chosen.push_back (row != nullptr ? row->getIntAttribute ("id") : 0);
        }

        std::vector<int> exits, chosen;
    };
} // namespace

TEST_F (StatementTest, theStatementBrowserListsThePeriodNewestFirstWithItsLastDayInTheTitle)
{
    // The dates sit on the edges of the period: FEB is one second before the start, MAR1 exactly
    // on it, and APR exactly on the exclusive end.
    addStatement ("FEB", "2024-02-29 23:59:59");
    addStatement ("MAR1", "2024-03-01 00:00:00");
    addStatement ("MAR31", "2024-03-31 10:00:00");
    addStatement ("APR", "2024-04-01 00:00:00");

    const struct
    {
        const char* name;
        const char* start;
        const char* end;
        // Compared only when the case has dates; the undated case is checked against the table
        // instead.
        juce::StringArray labels;
        juce::String title;
    } cases[] = {
        {"March, the end exclusive",
         "2024-03-01 00:00:00",
         "2024-04-01 00:00:00",
         {"MAR31", "MAR1"},
         juce::translate ("bizpisek_porocilo") + juce::translate ("Porocilo_od") + shownDay (2024, 3, 1)
             + juce::translate ("Porocilo_do") + shownDay (2024, 3, 31)},
        {"no dates: every statement", nullptr, nullptr, {}, juce::translate ("bizpisek_porocilo")},
    };

    BIzpisek browser (nullptr);
    EXPECT_EQ (browser.getNumRows(), 0) << "empty until the first reload";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both cases share one browser, so the conditions and dates of the March case must be
        // cleared or they could narrow the undated one.
        browser.conditions.clear();
        browser.startDate = browser.endDate = {};
        if (c.start != nullptr)
        {
            browser.setStartDate (c.start);
            browser.setEndDate (c.end);
        }
        browser.reloadData();
        settle();
        if (c.start != nullptr)
        {
            EXPECT_EQ (labelsOf (browser), c.labels);
        }
        else
        {
            const auto labels = labelsOf (browser);
            EXPECT_EQ (labels.size(), std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek")));
            // The list may hold other statements, so this cuts off whatever follows FEB and keeps
            // whatever precedes APR. Equality then requires the four labels to be adjacent and
            // newest first: "X,APR,MAR31,MAR1,FEB,Y" becomes "X,APR,MAR31,MAR1,FEB" on both sides.
            EXPECT_EQ (labels.joinIntoString (",").upToLastOccurrenceOf ("FEB", true, false),
                       labels.joinIntoString (",").upToFirstOccurrenceOf ("APR", false, false) + "APR,MAR31,MAR1,FEB")
                << labels.joinIntoString (",");
        }
        EXPECT_EQ (browser.title, c.title);
    }
}

TEST_F (StatementTest, aStatementOpensOneTransactionsWindowAndOnlySearchReloadsTheBrowser)
{
    const int statement = addStatement ("IZP-1");
    addEntry (statement, "", "5.00");

    BIzpisek browser (nullptr);
    // The period covers 2024-05-31, the default date of addStatement, so IZP-1 and the later IZP-2
    // both belong to it.
    browser.setStartDate ("2024-05-01 00:00:00");
    browser.setEndDate ("2024-06-01 00:00:00");
    browser.reloadData();
    settle();
    ASSERT_EQ (browser.getNumRows(), 1);

    const int windowsBefore = openWindows();
    browser.cellClicked (0, 2, mouseEventAt (browser, {5, 5}, {}, 2));
    auto* window = browser.childWindow.get();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (openWindows(), windowsBefore + 1);
    for (int command : {0, 3, 1})
        EXPECT_TRUE (hasVisibleButton (window, command)) << command;
    auto* transactions = screenOf<PregledBazeTransakcija> (window);
    ASSERT_NE (transactions, nullptr);
    EXPECT_EQ (labelsOf (*transactions, "bizpisekoznaka"), juce::StringArray ("IZP-1"));

    browser.cellClicked (0, 2, mouseEventAt (browser, {5, 5}, {}, 2));
    EXPECT_EQ (browser.childWindow.get(), window);
    EXPECT_EQ (openWindows(), windowsBefore + 1) << "no second window";

    // Stored while the list still shows one row: Close must leave that at 1, and Search must raise
    // it to 2.
    addStatement ("IZP-2");
    click (window, 0);
    pump();
    EXPECT_EQ (browser.childWindow.get(), nullptr);
    EXPECT_EQ (browser.getNumRows(), 1) << "Close leaves the list as it was";

    browser.cellClicked (0, 2, mouseEventAt (browser, {5, 5}, {}, 2));
    // Close cleared childWindow, so the earlier pointer must not be used again.
    window = browser.childWindow.get();
    ASSERT_NE (window, nullptr);
    const auto before = dialogs.getShown().size();
    click (window, 1);
    pump();
    EXPECT_EQ (boxesSince (before), titlesOf ({"Iskanje placil izpiska"}));
    EXPECT_EQ (browser.childWindow.get(), nullptr);
    EXPECT_EQ (openWindows(), windowsBefore);
    EXPECT_EQ (browser.getNumRows(), 2) << "Search reloads the list";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, theTransactionBrowserEditsOnADoubleClickAndReloadsOnlyAfterSave)
{
    const int statement = addStatement ("IZP-1");
    addEntry (statement, "SI00 1-1", "5.00");
    const int second = addEntry (statement, "SI00 1-2", "6.00");

    RecordingOpener opener;
    auto* window = MostrelWindow::launchNormal (
        "Preglej Transakcijo", std::make_unique<PregledBazeTransakcija> (statement, 1), nullptr, &opener);
    auto* browser = screenOf<PregledBazeTransakcija> (window);
    ASSERT_NE (browser, nullptr);
    settle();
    // The clicks below address row 1, so its identity is settled first.
    ASSERT_EQ (browser->getRow (1)->getIntAttribute ("id"), second);

    for (int command : {0, 1})
    {
        SCOPED_TRACE (command == 0 ? "Cancel" : "Save");
        browser->cellClicked (1, 2, mouseEventAt (*browser, {5, 5}, {}, 2));
        auto* editorWindow = browser->childWindow.get();
        auto* editor = screenOf<TransakcijaEditor> (editorWindow);
        ASSERT_NE (editor, nullptr);
        EXPECT_FALSE (editor->isNewTransakcija());
        EXPECT_EQ (editor->getLoaded().id, second);
        EXPECT_EQ (editor->getLoaded().sklic, "SI00 1-2");

        // Taken before the extra entry is stored, so the list and the table differ unless a reload
        // follows. On the Cancel pass 2 rows stay listed while 3 are stored; the Save pass adds
        // another and must list all 4.
        const int rowsBefore = browser->getNumRows();
        addEntry (statement, "SI00 1-x", "1.00");
        click (editorWindow, command);
        pump();
        EXPECT_EQ (browser->childWindow.get(), nullptr);
        const int stored =
            std::stoi (db.value ("SELECT COUNT(*) FROM transakcija WHERE bizpisek=" + std::to_string (statement)));
        EXPECT_EQ (browser->getNumRows(), command == 1 ? stored : rowsBefore) << "the list reloads after Save only";
    }
    EXPECT_TRUE (opener.exits.empty()) << "editing tells the statement browser nothing";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, withoutEditingAClickChoosesARowAndASecondClickChoosesNothing)
{
    const int statement = addStatement ("IZP-1");
    const int first = addEntry (statement, "SI00 1-1", "5.00");
    const int second = addEntry (statement, "SI00 1-2", "6.00");

    RecordingOpener opener;
    auto* window = MostrelWindow::launchNormal (
        "Preglej Transakcijo", std::make_unique<PregledBazeTransakcija> (statement, 0), nullptr, &opener);
    auto* browser = screenOf<PregledBazeTransakcija> (window);
    ASSERT_NE (browser, nullptr);
    settle();

    // Clicking the selected row again clears the selection, while clicking another row moves it.
    // The sequence 0, 0, 1, 0 therefore yields first, none, second, first, and each click sends a
    // message with exit value 7, even the one that deselects.
    for (int row : {0, 0, 1, 0})
        browser->cellClicked (row, 2, mouseEventAt (*browser, {5, 5}, {}, 1));

    EXPECT_EQ (opener.exits, (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ (opener.chosen, (std::vector<int>{first, 0, second, first}));
    EXPECT_EQ (browser->childWindow.get(), nullptr) << "no editor without editing";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
