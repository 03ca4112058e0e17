/*
 * Clicks the cancel button of the document editor on issued documents and checks what becomes of
 * the status, the stock of lot 12, the dialogs and the report. Each run issues a document,
 * launches the editor over it and clicks. Status 30 is the issued document and 26 the cancelled
 * one; status and stock have to change together or stay as they were.
 */
#include "tests/invoices/CommandsFixture.h"
#include "tests/support/PostingRollback.h"

TEST_F (CommandsTest, stornoIsRefusedOrCancelsTheDocumentWithItsStockInOneStep)
{
    struct Case
    {
        const char* name;
        // A nacinplacila of 2 or an operation of 33 is turned down here without a question, so
        // those cases have no answer to give.
        int tip, nacinplacila, operation;
        const char* since; // SQL run before the click, or null
        int answer;        // -1: no question
        const char* lastShown;
        const char* statusAfter;
        // Issuing moves 3 pieces on a lot of 20, which leaves 17 after an invoice and 23 after a
        // received document. A 20 after cancelling means that they went back; the claim shows 20
        // because it moved none. Where the lot was cut to 1, the 3 received pieces cannot be taken
        // out again.
        const char* lotAfter;
    };
    // A status statement the server refuses, after the stock went back.
    const char* refuseStatus = "CREATE TRIGGER no_storno BEFORE UPDATE ON racun FOR EACH ROW "
                               "BEGIN IF NEW.status=26 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no'; END IF; END";
    const Case cases[] = {
        {"quotation", 1, 5, 1, nullptr, 1, "zelis storno racun?", "26", "20"},
        {"invoice", 0, 5, 1, nullptr, 1, "zelis storno racun?", "26", "20"},
        {"delivery note", 6, 5, 1, nullptr, 1, "zelis storno racun?", "26", "20"},
        {"received", 10, 5, 1, nullptr, 1, "zelis storno racun?", "26", "20"},
        {"no", 0, 5, 1, nullptr, 2, "zelis storno racun?", "30", "17"},
        {"fiscal other invoice", 2, 2, 1, nullptr, -1, "FURS storno", "30", "23"},
        {"fiscal received", 10, 2, 1, nullptr, -1, "FURS storno", "30", "23"},
        {"claim", 0, 5, 33, nullptr, -1, "Storno terjatev obveznost", "30", "20"},
        {"received, sold since", 10, 5, 1, "UPDATE hramba SET stevilo=1 WHERE id=12", 1,
         "storniranje glavne knjige problem", "30", "1"},
        {"status refused", 0, 5, 1, refuseStatus, 1, "storniranje glavne knjige problem", "30", "17"},
    };
    for (auto& c : cases)
    {
        // The quantity and the trigger are left over from the case before, and either would spoil
        // the next one.
        db.exec ("UPDATE hramba SET stevilo=20 WHERE id=12");
        db.exec ("DROP TRIGGER IF EXISTS no_storno");
        const int id = issued (c.tip, c.nacinplacila, 30, true, c.operation);
        if (c.since != nullptr)
            db.exec (c.since);
        // Read after the statement in since, so that a difference can come only from the click.
        const auto movesBefore = moves();

        auto& editor = launch (id);
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        const auto shownBefore = dialogs.getShown().size();
        const auto reportsBefore = opener.reports.size();
        editor.click ("CancelInvoice");
        pump();

        ASSERT_GT (dialogs.getShown().size(), shownBefore) << c.name;
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.lastShown)) << c.name;
        EXPECT_EQ (status (id), c.statusAfter) << c.name;
        EXPECT_EQ (lot(), c.lotAfter) << c.name;
        const bool cancelled = std::string (c.statusAfter) == "26";
        if (cancelled)
        {
            EXPECT_EQ (opener.reports.size(), reportsBefore + 1) << c.name;
            EXPECT_EQ (opener.reports.back(), 12) << c.name;
            EXPECT_EQ (editor.getRacun().status, 26) << c.name;
        }
        else
        {
            EXPECT_EQ (opener.reports.size(), reportsBefore) << c.name;
            EXPECT_EQ (moves(), movesBefore) << c.name;
            EXPECT_EQ (editor.getRacun().status, 30) << c.name;
        }
        // Checked for cancelled and refused documents alike.
        EXPECT_NE (db.value ("SELECT glavna FROM racun WHERE id=" + std::to_string (id)), "0")
            << "the journal row stays";
        // Cancelling works on the document itself: a further document would have a higher id.
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM racun WHERE id>" + std::to_string (id)), "0") << c.name;

        editorWindow->closeMW();
        pump();
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (CommandsTest, stornoOfAnIssuedDocumentWithoutJournalRowOnlyLogs)
{
    // The last argument leaves out the journal row, which is why the log names id 0.
    const int id = issued (0, 5, 30, false);
    auto& editor = launch (id);
    editor.click ("CancelInvoice");
    EXPECT_TRUE (dialogs.getShown().empty());
    EXPECT_TRUE (log.contains ("ERROR: napaka pri correct racuna, glavna id:0"));
    EXPECT_EQ (status (id), "30");
}

TEST_F (CommandsTest, aStornoIsStoredWholeOrNotAtAll)
{
    // Cancelling writes the document head, gives the stock back and reloads the lines, so the
    // locks are gathered from these three.
    TableLocks locks;
    locks.addWriteLock ("racun");
    PregledBazePostavka::addLockTables (locks, PregledBazePostavka::LockedOperation::vrni);
    PregledBazePostavka::addLockTables (locks, PregledBazePostavka::LockedOperation::reload);

    int id = 0;
    CommandsEditor* editor = nullptr;
    PostingRollback::check (db, {"invoice with its stock",
                                 PostingRollback::written (locks),
                                 [&]
                                 {
                                     id = issued (0, 5);
                                     editor = &launch (id);
                                 },
                                 [&]
                                 {
                                     editor->click ("CancelInvoice");
                                     pump();
                                     // The click returns nothing, so the verdict is read from the
                                     // stored status and not from the editor.
                                     return status (id) == "26" ? juce::Result::ok() : juce::Result::fail ({});
                                 },
                                 {1},
                                 TRANS ("storniranje glavne knjige problem")});
    // The invoice took 3 pieces out of the lot; 20 shows that they are back.
    EXPECT_EQ (lot(), "20");
}
