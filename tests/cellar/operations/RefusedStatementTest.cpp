/*
 * Opens each of the three filled operations, sets a trigger that makes the server refuse one row
 * of it, and presses OK. The refused press must show the operation's own message, keep the window
 * open and leave the snapshot unchanged. With the trigger dropped, the same window is posted
 * again, so the test also shows that the failed attempt leaves the form usable and adds no second
 * journal row.
 */
#include "OperationsFixture.h"

#include <functional>

using RefusedStatement = OperationsTest;

TEST_F (RefusedStatement, aStatementTheServerRefusesAfterTheJournalRowLeavesNothingAndTheNextOkPostsOnce)
{
    struct Case
    {
        const char* name;
        std::string trigger;
        const char* message;
        std::function<KletnaOperacija*()> fill;
        std::string rowsOfTheOperation; // a table and its row count once posted
        int rows;
    };

    // The transfer's trigger lets the first kalo row of a journal row through and refuses the
    // second, so the failure comes when part of the operation is already written.
    const Case cases[] = {
        {"harvest",
         "CREATE TRIGGER refuse_harvest BEFORE INSERT ON trgatev FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'",
         "belezenje trgatev ni uspela", [this] { return openFilled (Filled::harvest); }, "trgatev", 1},
        {"transfer",
         "CREATE TRIGGER refuse_second_loss BEFORE INSERT ON kalo FOR EACH ROW BEGIN "
         "IF (SELECT COUNT(*) FROM kalo WHERE glavna = NEW.glavna) > 0 THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END",
         "belezenje pretok ni uspela", [this] { return openFilled (Filled::transfer); }, "kalo", 2},
        {"cellar work",
         "CREATE TRIGGER refuse_treatment BEFORE INSERT ON sladkanje FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'",
         "sladkanje_napakainsert", [this] { return openFilled (Filled::cellarWork); }, "vinopravilo", 2},
    };

    for (const auto& c : cases)
    {
        auto* editor = c.fill();
        ASSERT_NE (editor, nullptr) << c.name;
        data.db.exec (c.trigger);
        const int journal = data.count ("glavna");

        const auto before = snapshot();
        EXPECT_FALSE (pressOk()) << c.name;
        EXPECT_EQ (lastError(), juce::translate (c.message)) << c.name;
        EXPECT_TRUE (isOpen()) << c.name;
        EXPECT_EQ (snapshot(), before) << c.name;

        // "CREATE TRIGGER " is 15 characters long, so the trigger's name runs from index 15 to the
        // next space, as in refuse_harvest.
        data.db.exec ("DROP TRIGGER " + c.trigger.substr (15, c.trigger.find (' ', 15) - 15));
        ASSERT_TRUE (pressOk()) << c.name << ": " << lastError();
        EXPECT_EQ (data.count ("glavna"), journal + 1) << c.name;
        const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
        // Counting by the newest journal id ties the rows to this posting and leaves out those of
        // earlier cases.
        EXPECT_EQ (data.count (c.rowsOfTheOperation + " WHERE glavna=" + glavna), c.rows) << c.name;
        EXPECT_EQ (data.count ("analiza WHERE glavna=" + glavna), 1) << c.name;
        EXPECT_EQ (data.count ("tipizacija WHERE glavna=" + glavna), 1) << c.name;
    }
}
