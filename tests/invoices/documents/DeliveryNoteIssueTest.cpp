/*
 * Issues, reopens and corrects delivery notes and compares the database with what each step should
 * leave behind. Issuing a note writes one journal row in glavna, movement rows in prenos that
 * point to it, and new piece counts in hramba; the note itself goes from status 10 to 30. The
 * helpers turn query results into plain strings, so a whole set of rows can be compared at once,
 * before and after a step. Refused or failed steps are checked the same way, by showing that
 * nothing moved.
 */
#include "DeliveryNoteFixture.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "tests/support/PostingRollback.h"
#include "ui/windows/MostrelWindow.h"

/** Notes of 5 pieces of lot A and 2 of lot A2, issued, reopened and corrected. */
class DeliveryNoteIssue : public DeliveryNote
{
protected:
    /** A new note of the two lines, its receiving warehouse chosen (0: none). */
    void fill (Prenosnica& note, int receiving)
    {
        ASSERT_TRUE (add (note, lotA));
        ASSERT_TRUE (add (note, lotA2));
        // Rows keep the order in which the lots were taken: row 0 is lot A and row 1 is lot A2.
        // Later tests edit row 0 on that basis.
        setCount (note, 0, 5);
        setCount (note, 1, 2);
        if (receiving > 0)
            chooseReceiving (note, receiving);
    }

    std::string row (int racun, const std::string& columns)
    {
        return text ("SELECT " + columns + " FROM racun WHERE id=" + std::to_string (racun));
    }

    /** The note's movements: lot, direction and count, the outflows first, by lot. */
    std::string movements (int glavna)
    {
        return text ("SELECT hramba, smer, kolicina FROM prenos WHERE glavna=" + std::to_string (glavna)
                     + " ORDER BY smer DESC, hramba");
    }

    // Gives 0 when the warehouse has no such lot yet, which is how the tests see whether an issue
    // made one.
    int lotOf (int warehouse, int ofArticle)
    {
        const auto id = db.value ("SELECT id FROM hramba WHERE skladisce=" + std::to_string (warehouse)
                                  + " AND artikel=" + std::to_string (ofArticle) + " AND kosovnica=0");
        return id.empty() ? 0 : std::stoi (id);
    }

    // The tests set noteId before calling this. The note's status and journal link are included
    // because a refused step must leave them alone as well.
    std::string stock() { return snapshot ({"glavna", "prenos", "hramba"}) + row (noteId, "status, glavna"); }

    /** The rows of a query, fields joined by ":" and rows by " ". */
    std::string text (const std::string& sql) { return db.text (sql); }

    // Whole rows in id order, so two equal texts mean that no row was added, removed or changed.
    // Without the ORDER BY the server could return equal rows in a different order.
    std::string snapshot (std::initializer_list<const char*> tables)
    {
        std::string all;
        for (auto* table : tables)
            all += std::string (table) + "[" + text (std::string ("SELECT * FROM ") + table + " ORDER BY id") + "] ";
        return all;
    }

    // 0 until a test has saved its note.
    int noteId = 0;
};

TEST_F (DeliveryNoteIssue, anIssueMovesEveryLineUnderOneJournalRowOfTheNote)
{
    struct Case
    {
        const char* what;
        bool partners;
        int into; // 0: warehouse B, 1: consignment warehouse K
        int number;
    };
    // Both notes are issued in the same database, so the second gets number 2 and starts from what
    // the first left. Lot A goes from 10 to 5 and then to 0, which is just enough, and lot A2 from
    // 10 to 8 to 6.
    for (auto c : {Case{"warehouse transfer into B", false, 0, 1}, Case{"partner transfer into K", true, 1, 2}})
    {
        SCOPED_TRACE (c.what);
        const int into = c.into == 0 ? b : k;
        const int receiver = c.into == 0 ? company : x;
        const int heldA = held (lotA), heldA2 = held (lotA2);
        // The receiving warehouse already has a lot of the first article and none of the second,
        // so one line adds to an existing lot and the other has to create its lot.
        const int heldIn = lotOf (into, article) > 0 ? held (lotOf (into, article)) : 0;
        ASSERT_EQ (lotOf (into, second), 0) << "the receiving warehouse holds no lot of the second article";

        Prenosnica note (0, 6, c.partners);
        fill (note, into);
        ASSERT_TRUE (note.okAction()) << note.getErrorMessage();
        const int id = note.getId();
        const auto head = note.getRacun();

        EXPECT_EQ (text ("SELECT COUNT(*) FROM glavna WHERE id=" + std::to_string (head.glavna)
                         + " AND opravilo=17 AND DATE(datum)=(SELECT DATE(datum) FROM racun WHERE id="
                         + std::to_string (id) + ")"),
                   "1");
        // The company is billed in both cases; only the delivery partner differs, being the
        // company itself or the consignment partner.
        EXPECT_EQ (row (id, "glavna, status, tip, oznaka, kupecracun, kupecdostava"),
                   std::to_string (head.glavna) + ":30:6:PP1-B2-" + std::to_string (c.number) + ":"
                       + std::to_string (company) + ":" + std::to_string (receiver));

        const int newLot = lotOf (into, second);
        ASSERT_GT (newLot, 0) << "the missing lot was made";
        const auto in = std::to_string (lotOf (into, article)), made = std::to_string (newLot);
        // Two outflows with direction 2, then two inflows with direction 1. Within a direction the
        // rows go by lot id, and the lot just made has the highest.
        EXPECT_EQ (movements (head.glavna),
                   std::to_string (lotA) + ":2:5 " + std::to_string (lotA2) + ":2:2 " + in + ":1:5 " + made + ":1:2");

        EXPECT_EQ (held (lotA), heldA - 5);
        EXPECT_EQ (held (lotA2), heldA2 - 2);
        EXPECT_EQ (held (lotOf (into, article)), heldIn + 5);
        EXPECT_EQ (held (newLot), 2);

        EXPECT_EQ (note.getRacun().status, 30);
        // A second OK must be refused, or the same pieces would move twice.
        EXPECT_FALSE (note.okAction()) << "issued once";
    }
}

TEST_F (DeliveryNoteIssue, aNoteThatCannotMoveEveryLineMovesNone)
{
    {
        SCOPED_TRACE ("no receiving warehouse");
        Prenosnica note (0, 6, false);
        fill (note, 0);
        // Includes the note's own tables, because a note without a receiving warehouse is refused
        // before it is even saved.
        const auto before = snapshot ({"racun", "postavka", "glavna", "prenos", "hramba"});
        EXPECT_FALSE (note.okAction());
        EXPECT_EQ (note.getErrorMessage(), juce::translate ("prenosnica ni skladisca prejemnika"));
        EXPECT_EQ (snapshot ({"racun", "postavka", "glavna", "prenos", "hramba"}), before);

        // Going to K and back must leave nothing of the earlier choice behind: the receiver is the
        // company again and OK is refused as before.
        chooseReceiving (note, k);
        chooseReceiving (note, 0); // "Not selected" again
        EXPECT_EQ (note.getPrejemnik().id, company);
        EXPECT_FALSE (note.okAction());
        EXPECT_EQ (snapshot ({"racun", "postavka", "glavna", "prenos", "hramba"}), before);
    }
    {
        SCOPED_TRACE ("the server refuses the movement of the second line");
        // Lines are moved last to first: the first line's lot comes second.
        db.exec ("CREATE TRIGGER refuse_prenos BEFORE INSERT ON prenos FOR EACH ROW BEGIN IF NEW.hramba="
                 + std::to_string (lotA)
                 + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END");
        const auto journalRows = text ("SELECT COUNT(*) FROM glavna");
        Prenosnica note (0, 6, false);
        fill (note, b);
        EXPECT_FALSE (note.okAction());
        noteId = note.getId();
        ASSERT_GT (noteId, 0) << "the note itself is saved";
        // The note is saved separately from the posting, so it survives as status 10 without a
        // journal row.
        EXPECT_EQ (row (noteId, "status, glavna"), "10:0");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM glavna"), journalRows);
        // The A2 line had already been moved when the trigger refused lot A. Its movement, its
        // count and the lot made for it in B must therefore all be undone.
        EXPECT_EQ (text ("SELECT COUNT(*) FROM prenos"), "0");
        EXPECT_EQ (held (lotA), 10);
        EXPECT_EQ (held (lotA2), 10);
        EXPECT_EQ (held (lotB), 10);
        EXPECT_EQ (lotOf (b, second), 0);

        // Once the server takes it, the same window issues the note.
        db.exec ("DROP TRIGGER refuse_prenos");
        EXPECT_TRUE (note.okAction()) << note.getErrorMessage();
        EXPECT_EQ (held (lotA), 5);
    }
}

TEST_F (DeliveryNoteIssue, aReopenedNoteShowsWhatItWasIssuedWith)
{
    struct Case
    {
        const char* what;
        bool partners;
        int into;
        bool issue;
    };
    for (auto c : {Case{"warehouse transfer", false, b, true}, Case{"partner transfer", true, k, true},
                   Case{"saved, never issued", true, k, false}})
    {
        SCOPED_TRACE (c.what);
        // Every case starts from 10 pieces in each lot. Otherwise the first two issues of 5 would
        // empty lot A and the third case could not be issued at its end.
        db.exec ("UPDATE hramba SET stevilo=10");
        int id = 0;
        {
            // Kept in its own scope, so this window is gone before the note is opened again and
            // what the second one shows has to come from the database.
            Prenosnica note (0, 6, c.partners);
            fill (note, c.into);
            ASSERT_TRUE (c.issue ? note.okAction() : note.saveAction()) << note.getErrorMessage();
            id = note.getId();
        }

        // The browser opens every note with the flag on; the warehouse editor's
        // flag is off for a warehouse transfer.
        Prenosnica reopened (id, Racun::storedDocumentMode, !c.partners);
        pump();
        const int receiver = c.into == k ? x : company;
        EXPECT_EQ (reopened.getIzdajatelj().id, company);
        EXPECT_EQ (reopened.getPrejemnik().id, receiver);
        if (c.issue)
        {
            // The constructor was handed the opposite flag, so a match here shows that the stored
            // note decides.
            EXPECT_EQ (reopened.isMedStrankama(), c.partners);
            EXPECT_EQ (reopened.getSkladisceIzdajatelja().id, a);
            EXPECT_EQ (reopened.getSkladiscePrejemnika().id, c.into);
            EXPECT_EQ ((int) reopened.skladisceValue.getValue(), c.into);
            EXPECT_EQ (reopened.getGrid()->getSkladisceprejemnika(), c.into);
            continue;
        }

        // The receiving partner came back above, but the warehouses do not: a note that was only
        // saved reopens with both at 0, and OK is refused until one is chosen.
        EXPECT_EQ (reopened.getSkladisceIzdajatelja().id, 0);
        EXPECT_EQ (reopened.getSkladiscePrejemnika().id, 0);
        EXPECT_FALSE (reopened.okAction());
        EXPECT_EQ (reopened.getErrorMessage(), juce::translate ("prenosnica ni skladisca prejemnika"));
        EXPECT_EQ (row (id, "status, glavna"), "10:0");

        // Its lines' warehouse cannot become the receiving one.
        chooseReceiving (reopened, a);
        EXPECT_FALSE (reopened.okAction());
        EXPECT_EQ (reopened.getErrorMessage(), juce::translate ("prenosnica_skladisce_problem3"));
        chooseReceiving (reopened, k);
        EXPECT_TRUE (reopened.okAction()) << reopened.getErrorMessage();
        EXPECT_EQ (row (id, "status"), "30");
    }
}

TEST_F (DeliveryNoteIssue, aCorrectionReturnsTheStockAndPostsTheEditedLinesUnderTheSameJournalRow)
{
    auto* window = MostrelWindow::launchNormal ("note", std::make_unique<Prenosnica> (0, 6, false), nullptr, nullptr);
    // Turns null when the window is deleted, which is how the end of the test sees that it closed.
    // The plain pointers window and note must not be used after that.
    juce::Component::SafePointer<juce::Component> open (dynamic_cast<juce::Component*> (window));
    auto* note = screenOf<Prenosnica> (window);
    ASSERT_NE (note, nullptr);
    fill (*note, b);
    ASSERT_TRUE (note->okAction()) << note->getErrorMessage();
    noteId = note->getId();
    const int journal = note->getRacun().glavna;
    const int inB = lotOf (b, article), madeInB = lotOf (b, second);
    const auto journalRows = text ("SELECT COUNT(*) FROM glavna");
    auto* correct = toolButton (*note, "CorrectPrenosnica");
    ASSERT_NE (correct, nullptr);
    EXPECT_TRUE (correct->isVisible()) << "an issued note can be corrected";

    // B no longer holds the pieces: nothing changes.
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=" + std::to_string (madeInB));
    // Taken after the count was lowered, so the comparison covers only the refused correction. The
    // note delivered 2 pieces to this lot and 1 is left, so they cannot be returned.
    auto before = stock();
    int boxes = 0;
    // While each box is open, the test's own connection must be able to lock the tables for
    // writing. A lock held while the user thinks would stop the other workstations.
    dialogs.thenAnswer (1).whileShown (
        [&] (const ScriptedDialogs::Shown& box)
        {
            ++boxes;
            EXPECT_TRUE (db.takesWriteLocks ({"racun", "hramba", "prenos", "glavna"})) << box.text;
        });
    note->buttonClicked (correct);
    // Removed here so that later boxes are neither counted nor checked.
    dialogs.whileShown ({});
    EXPECT_EQ (boxes, 2) << "the question, then the refusal";
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("ne morem vrniti zalog"));
    EXPECT_EQ (stock(), before);
    EXPECT_FALSE (note->isCorrecting());
    EXPECT_FALSE (note->getGrid()->isEditing());

    // Returned: both movements go back and the note is editable again.
    db.exec ("UPDATE hramba SET stevilo=2 WHERE id=" + std::to_string (madeInB));
    dialogs.thenAnswer (1);
    note->buttonClicked (correct);
    ASSERT_TRUE (note->isCorrecting());
    EXPECT_TRUE (note->getGrid()->isEditing());
    // The movements are deleted, not balanced by opposite ones. The lots return to their counts
    // before the issue: A from 5 to 10, A2 from 8 to 10, the one in B from 15 to 10 and the one
    // made there from 2 to 0.
    EXPECT_EQ (movements (journal), "");
    EXPECT_EQ (held (lotA), 10);
    EXPECT_EQ (held (lotA2), 10);
    EXPECT_EQ (held (inB), 10);
    EXPECT_EQ (held (madeInB), 0);
    // Saving is refused during a correction although the call returns true; the refusal shows only
    // in the message.
    EXPECT_TRUE (note->buttonAction (4));
    EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("v correctmode save ne dela"));

    // OK posts the edited lines again under the same journal row.
    setCount (*note, 0, 3);
    ASSERT_TRUE (note->okAction()) << note->getErrorMessage();
    EXPECT_FALSE (note->isCorrecting());
    EXPECT_EQ (row (noteId, "status, glavna"), "30:" + std::to_string (journal));
    EXPECT_EQ (text ("SELECT COUNT(*) FROM glavna"), journalRows);
    // Row 0 now moves 3 instead of 5: 10 - 3 leaves 7 in A, and 10 + 3 gives 13 in B. Row 1 is
    // unedited, so its lot gets 2 pieces again.
    EXPECT_EQ (held (lotA), 7);
    EXPECT_EQ (held (inB), 13);
    EXPECT_EQ (held (madeInB), 2);

    // Cancel posts the stored lines again, and the window closes only once
    // that succeeded.
    dialogs.thenAnswer (1);
    note->buttonClicked (correct);
    ASSERT_TRUE (note->isCorrecting());
    setCount (*note, 0, 1); // an edit that Cancel drops
    // Two pieces would cover the edited count of 1 but not the stored count of 3, so the failure
    // below also proves that Cancel works from the stored line.
    db.exec ("UPDATE hramba SET stevilo=2 WHERE id=" + std::to_string (lotA));
    before = stock();
    dialogs.thenAnswer (1); // go back and fix it
    click (window, 0);
    pump();
    ASSERT_NE (open.getComponent(), nullptr) << "the stored lines could not be moved: the window stays";
    EXPECT_EQ (stock(), before);
    EXPECT_TRUE (note->isCorrecting());

    // With enough pieces the same Cancel goes through: the stored 3 leave lot A at 7 and bring the
    // lot in B back to 13.
    db.exec ("UPDATE hramba SET stevilo=10 WHERE id=" + std::to_string (lotA));
    click (window, 0);
    pump();
    EXPECT_EQ (open.getComponent(), nullptr);
    EXPECT_EQ (held (lotA), 7);
    EXPECT_EQ (held (inB), 13);
    // Two lines with one outflow and one inflow each.
    EXPECT_EQ (text ("SELECT COUNT(*) FROM prenos WHERE glavna=" + std::to_string (journal)), "4");
    EXPECT_EQ (row (noteId, "status, glavna"), "30:" + std::to_string (journal));
}

TEST_F (DeliveryNoteIssue, anIssueIsStoredWholeOrNotAtAll)
{
    // Collects the tables that saving, posting, moving and reloading declare for locking. The ones
    // among them that are written are handed to the rollback check.
    TableLocks locks;
    Racun::addSaveLockTables (locks);
    Glavna::addLockTables (locks);
    ItemTransfer::addLockTables (locks);
    PregledBazePostavka::addLockTables (locks, PregledBazePostavka::LockedOperation::reload);
    locks.addWriteLock ("artikel");
    locks.addWriteLock ("zakljucek");

    // Declared outside the case because the preparing step, the issuing step and the final check
    // all work on the same note.
    std::unique_ptr<Prenosnica> note;
    // The first step makes a fresh note and saves it, and the second issues it and turns the
    // outcome into a Result. With the saving done beforehand, the check judges the issue alone.
    PostingRollback::Case issue{
        "saved note into warehouse B", PostingRollback::written (locks),
        [&]
        {
            note = std::make_unique<Prenosnica> (0, 6, false);
            fill (*note, b);
            ASSERT_TRUE (note->saveAction()) << note->getErrorMessage();
        },
        [&] { return note->okAction() ? juce::Result::ok() : juce::Result::fail (note->getErrorMessage()); }};
    issue.ownSectionLocks = "zakljucek";
    PostingRollback::check (db, issue);
    // After the check the note must stand as issued, so its last attempt has to be one that
    // succeeded.
    EXPECT_EQ (note->getRacun().status, 30);
}
