/*
 * Drives the invoice field of a transaction's editor and the invoice search it opens, calling
 * handlers such as buttonClicked and cellClicked directly in place of a user. A choice goes back
 * to the opener when the search window holds exit value 7 and its listener is notified. pump lets
 * posted window work finish, so the checks on a closed window come after it.
 */
#include "tests/bank/TransactionFixture.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    /** An opener that counts what its child window reports. */
    class CountingOpener : public MostrelWindowSetup
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++reports; }
        int reports = 0;
    };
} // namespace

TEST_F (TransactionTest, theInvoiceSearchStartsOnTheAccountHolderAndOpensOnce)
{
    const struct
    {
        const char* name;
        int account;
        int presetCustomer; // -1: the search's slot stays empty
    } cases[] = {
        {"a partner's account", 40, 30},
        {"the account of partner 1", 1, -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int transaction = addTransaction ("50");
        // The account is set before the editor opens, so that the record handed to the editor
        // already carries it.
        db.exec ("UPDATE transakcija SET iban=" + std::to_string (c.account)
                 + " WHERE id=" + std::to_string (transaction));
        auto* editor = screenOf<TransakcijaEditor> (openEditor (recordOf (transaction), false));
        ASSERT_NE (editor, nullptr);
        auto* field = editor->getInvoiceField();
        EXPECT_EQ (field->getButtonText(), "...");

        // Counted with the editor already open, so that a single search makes a difference of
        // exactly 1.
        const int windowsBefore = openWindows();
        field->buttonClicked();
        auto* searchWindow = field->getSearchWindow();
        auto* search = screenOf<SearchRacun> (searchWindow);
        ASSERT_NE (search, nullptr);
        EXPECT_EQ (dynamic_cast<MostrelWindow*> (searchWindow)->getTitle(), juce::translate ("SearchRacun"));
        EXPECT_EQ (search->getStranka (1).id, c.presetCustomer);
        EXPECT_TRUE (searchWindow->hasButton (7)) << "Select is declared";
        EXPECT_FALSE (hasVisibleButton (searchWindow, 7)) << "but shows no button";

        field->buttonClicked();
        EXPECT_EQ (field->getSearchWindow(), searchWindow);
        EXPECT_EQ (openWindows(), windowsBefore + 1) << "no second search";

        // Button 0 is Close. The search is shut first and the editor after it, so the next case
        // starts with new windows.
        click (searchWindow, 0);
        pump();
        EXPECT_EQ (field->getSearchWindow(), nullptr) << "Close forgets the search";
        click (opener.childWindow.get(), 0);
        pump();
    }
}

TEST_F (TransactionTest, choosingWithoutARowLeavesTheInvoiceFieldAsItWas)
{
    const int invoice = addInvoice();
    const int transaction = addTransaction ("50", invoice);
    auto* editor = screenOf<TransakcijaEditor> (openEditor (recordOf (transaction), false));
    ASSERT_NE (editor, nullptr);
    auto* field = editor->getInvoiceField();
    EXPECT_EQ (field->getText(), "R-" + juce::String (invoice));

    field->buttonClicked();
    auto* searchWindow = field->getSearchWindow();
    auto* search = screenOf<SearchRacun> (searchWindow);
    ASSERT_NE (search, nullptr);
    // Does by hand what Select would do, but with no row selected: exit value 7 first, then the
    // notification.
    searchWindow->setExitValue (7);
    search->notifyMWindowListener();
    pump();

    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_EQ (field->getRacun().id, invoice);
    EXPECT_EQ (field->getText(), "R-" + juce::String (invoice));
    EXPECT_EQ (field->getSearchWindow(), searchWindow) << "the search stays open";
}

TEST_F (TransactionTest, aClickInTheSearchHandsTheRowBackOnlyWhenTheWindowCanSelect)
{
    const int invoice = addInvoice();
    for (const bool canSelect : {true, false})
    {
        SCOPED_TRACE (canSelect ? "with Select" : "without Select");
        // The window reports to this object by its address, so it has to outlive the window;
        // closeMW and pump at the end of the round see to that.
        CountingOpener counting;
        counting.addButton (juce::translate ("Close"), WindowCommand::close, true, false);
        if (canSelect)
            counting.addButton (juce::translate ("Select"), WindowCommand::select, false, true);
        auto* window = MostrelWindow::launchNormal ("SearchRacun", std::make_unique<SearchRacun>(), nullptr, &counting);
        auto* search = screenOf<SearchRacun> (window);
        ASSERT_NE (search, nullptr);
        ASSERT_EQ (search->getNumRows(), 1);
        ASSERT_EQ (search->getRow (0)->getIntAttribute ("id"), invoice);

        // The first click selects the row and, with Select, sets exit value 7 and reports once.
        // The second only takes the selection away, so the count stays at 1.
        search->cellClicked (0, 1, mouseEventAt (*search, {5, 5}));
        EXPECT_EQ (counting.reports, canSelect ? 1 : 0);
        EXPECT_EQ (window->getExitValue(), canSelect ? 7 : 0);
        EXPECT_EQ (search->getSelectedRow(), search->getRow (0));

        search->cellClicked (0, 1, mouseEventAt (*search, {5, 5}));
        EXPECT_EQ (counting.reports, canSelect ? 1 : 0) << "a second click on the row hands nothing back";
        EXPECT_EQ (search->getSelectedRow(), nullptr) << "and deselects it";

        window->closeMW();
        pump();
    }
}
