/*
 * Drives the correction of an issued document through the editor's buttons and compares the stock
 * before and after. Issuing moves three bottles per line, starting a correction undoes that
 * movement, and leaving the correction has to move stock again: Cancel or closing the window posts
 * the stored lines, OK the edited ones. The editor's m_correctmode tells whether such a movement
 * is still owed. The tests also take stock away between the steps, so that a posting fails and
 * must leave the lots unchanged.
 */
#include "tests/invoices/CommandsFixture.h"

namespace
{
    /** One correction attempt: the document, what happened since it was issued,
        the answer to the question (-1: no question), and the outcome. */
    struct Case
    {
        const char* name;
        int tip, nacinplacila;
        // False issues the document without a journal row, and then no stock is posted either.
        bool glavna;
        const char* since; // SQL run before the click, or null
        int answer;
        const char* message; // the last box shown, or null for none beyond the question
        // Expected for both m_correctmode and editing, which have to change together.
        bool corrects;
        // Stock of lot 12 right after the click, before the window is closed.
        const char* lotAfter;
    };
} // namespace

TEST_F (CommandsTest, correctionIsRefusedOrUndoesTheStockAndOpensTheLinesForEditing)
{
    // Lot 12 starts each case at 20. An outgoing document takes it to 17 and its correction back
    // to 20; a received one takes it to 23 and back to 20. The quotation moves no stock, so it
    // stays at 20. In the last case the lot holds 1 when three should be taken back, so the
    // correction is refused and the 1 stays.
    const Case cases[] = {
        {"fiscal", 0, 2, true, nullptr, -1, "FURS correct", false, "17"},
        {"invoice", 0, 5, true, nullptr, 1, "zelis correct racun?", true, "20"},
        {"closed period", 0, 5, true,
         "INSERT INTO zakljucek (tip, poslovni, blagajna, datum) VALUES (2, 3, 5, DATE_ADD(NOW(), INTERVAL 1 DAY))", -1,
         "CashFinalize correct", false, "17"},
        {"no", 0, 5, true, nullptr, 2, "zelis correct racun?", false, "17"},
        {"quotation", 1, 5, true, nullptr, 1, "zelis correct predracun?", true, "20"},
        {"no journal row", 6, 5, false, nullptr, 1, "zelis correct racun?", false, "20"},
        {"received, still there", 10, 5, true, nullptr, 1, "zelis correct racun?", true, "20"},
        {"received, sold since", 10, 5, true, "UPDATE hramba SET stevilo=1 WHERE id=12", 1, "ne morem vrniti zalog",
         false, "1"},
    };
    for (auto& c : cases)
    {
        db.exec ("UPDATE hramba SET stevilo=20 WHERE id=12");
        // The closed period of one case would otherwise refuse the later ones too.
        db.exec ("DELETE FROM zakljucek");
        const int id = issued (c.tip, c.nacinplacila, 30, c.glavna);
        if (c.since != nullptr)
            db.exec (c.since);
        // Counted after issuing and after the extra SQL, so a difference can only come from the
        // click.
        const auto movesBefore = moves();
        // Starting a correction changes the stock, not the stored line: its quantity and its link
        // to the lot must survive for a later cancel.
        const auto linesBefore =
            db.value ("SELECT CONCAT(kolicina, ':', link) FROM postavka WHERE racun=" + std::to_string (id));

        auto& editor = launch (id);
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        const auto shownBefore = dialogs.getShown().size();
        editor.click ("CorrectInvoice");

        // A fatal check, because without a new box the next line would compare the box of an
        // earlier case.
        ASSERT_GT (dialogs.getShown().size(), shownBefore) << c.name;
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.message)) << c.name;
        EXPECT_EQ (editor.m_correctmode, c.corrects) << c.name;
        EXPECT_EQ (editor.editing, c.corrects) << c.name;
        EXPECT_EQ (lot(), c.lotAfter) << c.name;
        EXPECT_EQ (status (id), "30") << c.name;
        EXPECT_EQ (db.value ("SELECT CONCAT(kolicina, ':', link) FROM postavka WHERE racun=" + std::to_string (id)),
                   linesBefore)
            << c.name;
        if (!c.corrects)
        {
            // This includes the case that fails on the stock itself, after the question was
            // answered with yes.
            EXPECT_EQ (moves(), movesBefore) << c.name << ": nothing was undone";
        }

        editor.m_correctmode = false; // leave without posting back
        editorWindow->closeMW();
        pump();
    }
    // Logged by the case without a journal row; the log is not cleared between the cases, so one
    // look after the loop is enough.
    EXPECT_TRUE (log.contains ("ERROR: napaka pri correct racuna, glavna id:0"));
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Cancel has two outcomes: if the stock cannot go out again, the window stays open in correction
// mode with an error, and a later Cancel tries again.
TEST_F (CommandsTest, cancellingACorrectionPostsTheStoredLinesAgainAndClosesOnlyWhenThatSucceeded)
{
    const int id = issued (6, 5);
    auto& editor = launch (id, {{"OK", 1}, {"Cancel", 0}});
    dialogs.thenAnswer (1);
    editor.click ("CorrectInvoice");
    ASSERT_TRUE (editor.m_correctmode);
    ASSERT_EQ (lot(), "20");

    // Someone takes the lot meanwhile: the lines cannot go out again, and
    // nothing of the attempt stays.
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=12");
    const auto movesBefore = moves();
    // Edited to differ from the stored three, so that the final stock shows which quantity was
    // posted: 17 for the stored line, 18 for this one.
    editor.grid().getRow (0)->setAttribute ("Kolicina", "2");
    dialogs.thenAnswer (1); // "Do you wish to fix this error?": go back
    click (editorWindow, 0);
    pump();
    EXPECT_TRUE (windowOpen());
    EXPECT_TRUE (editor.m_correctmode);
    EXPECT_EQ (editor.getErrorMessage(), juce::translate ("ne morem vrniti zalog"));
    EXPECT_EQ (lot(), "1");
    EXPECT_EQ (moves(), movesBefore);

    db.exec ("UPDATE hramba SET stevilo=20 WHERE id=12");
    click (editorWindow, 0);
    pump();
    // The editor is gone with its window, so from here the checks use the weak reference, the
    // database and the log, not the editor reference.
    EXPECT_FALSE (windowOpen());
    EXPECT_EQ (lot(), "17") << "the stored three go out, not the edited two";
    EXPECT_EQ (status (id), "30");
    EXPECT_TRUE (log.contains ("moramo spraviti nazaj"));
}

// Unlike Cancel, these ways of closing do not keep the window open when posting fails: it closes
// anyway, and a box and the log name the document whose stock was not posted.
TEST_F (CommandsTest, aCorrectionWindowClosedAnotherWayPostsItsStockBack)
{
    struct Case
    {
        const char* name;
        bool titleBar;
        bool fails;
    };
    for (auto c : {Case{"title bar", true, false}, Case{"opener", false, false}, Case{"failing", false, true}})
    {
        db.exec ("UPDATE hramba SET stevilo=20 WHERE id=12");
        const int id = issued (0, 5);
        auto& editor = launch (id, {{"OK", 1}});
        dialogs.thenAnswer (1);
        editor.click ("CorrectInvoice");
        ASSERT_EQ (lot(), "20") << c.name;
        // With nothing in the lot the three bottles cannot go out, so the lot stays at 0.
        if (c.fails)
            db.exec ("UPDATE hramba SET stevilo=0 WHERE id=12");
        // Copied while the editor still exists, since closing the window destroys it.
        const auto label = editor.getRacun().oznaka;

        if (c.titleBar)
            dynamic_cast<juce::DocumentWindow*> (editorWindow.get())->closeButtonPressed();
        else
            editorWindow->closeMW();
        pump();

        EXPECT_FALSE (windowOpen()) << c.name;
        EXPECT_EQ (lot(), c.fails ? "0" : "17") << c.name;
        EXPECT_EQ (status (id), "30") << c.name;
        if (c.fails)
        {
            EXPECT_TRUE (dialogs.getShown().back().text.contains (label)) << c.name;
            EXPECT_TRUE (log.contains ("ERROR: zaloge racuna " + label + " niso vrnjene")) << c.name;
        }
    }
}

// OK takes the edited quantity from the restored stock: 17 + 3 = 20 after the correction starts,
// then 20 - 5 = 15. The document keeps its journal row and status.
TEST_F (CommandsTest, okAfterACorrectionPostsTheEditedLinesUnderTheOldJournalRow)
{
    TestPartner (db, "Blagajnik").id (7).drzava (185).tipstranke (1).active().insert();
    const int id = issued (0, 5);
    const auto glavna = db.value ("SELECT glavna FROM racun WHERE id=" + std::to_string (id));
    const auto journals = db.value ("SELECT COUNT(*) FROM glavna");
    auto& editor = launch (id, {{"OK", 1}, {"Cancel", 0}});
    dialogs.thenAnswer (1);
    editor.click ("CorrectInvoice");
    ASSERT_TRUE (editor.m_correctmode);

    editor.grid().getRow (0)->setAttribute ("Kolicina", "5");
    // Setting the attribute changes just the XML row; the grid has to be told separately that the
    // row was edited.
    editor.grid().setModified (editor.grid().getRow (0));
    click (editorWindow, 1);
    pump();

    EXPECT_FALSE (editor.m_correctmode) << editor.getErrorMessage();
    EXPECT_EQ (lot(), "15");
    EXPECT_EQ (db.value ("SELECT CONCAT_WS(':', glavna, status) FROM racun WHERE id=" + std::to_string (id)),
               glavna + ":30");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM glavna"), journals) << "no new journal row";
    // The newest movement carries the five bottles and the journal row from the first issue.
    EXPECT_EQ (db.value ("SELECT CONCAT_WS(':', glavna, kolicina) FROM prenos ORDER BY id DESC LIMIT 1"),
               glavna + ":5");

    editorWindow->closeMW();
    pump();
    EXPECT_EQ (lot(), "15") << "closing after the re-issue moves nothing";
}

// Posting several lines is all or nothing. Each half gives the document lines from lots 13 and 12
// and empties lot 13 to 1, so that the step for lot 12 succeeds before the one for lot 13 fails.
TEST_F (CommandsTest, aStockStepThatFailsHalfwayLeavesEveryLotAsItWas)
{
    db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES (13, 1, 501, 0, 20)");
    // Both lots in one text, ordered by id: lot 12 first, then lot 13.
    auto lots = [this] { return db.value ("SELECT GROUP_CONCAT(stevilo ORDER BY id) FROM hramba"); };

    // A received invoice whose goods of lot 13 were sold since: lot 12 would
    // be taken back before lot 13 refuses.
    const int received = issued (10, 5, 30, true, 1, 13);
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=13");
    auto& editor = launch (received);
    dialogs.thenAnswer (1);
    editor.click ("CorrectInvoice");
    EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("ne morem vrniti zalog"));
    // Receiving took both lots from 20 to 23. A partial undo would have left 20,1.
    EXPECT_EQ (lots(), "23,1");
    EXPECT_FALSE (editor.m_correctmode);
    editorWindow->closeMW();
    pump();

    // Cancel of a corrected invoice: lot 12 would go out before lot 13 refuses.
    db.exec ("UPDATE hramba SET stevilo=20");
    const int invoice = issued (0, 5, 30, true, 1, 13);
    auto& corrected = launch (invoice, {{"OK", 1}, {"Cancel", 0}});
    dialogs.thenAnswer (1);
    corrected.click ("CorrectInvoice");
    ASSERT_EQ (lots(), "20,20");
    db.exec ("UPDATE hramba SET stevilo=1 WHERE id=13");
    dialogs.thenAnswer (1); // fix the error: stay
    click (editorWindow, 0);
    pump();
    EXPECT_TRUE (windowOpen());
    // A partial posting would show 17,1.
    EXPECT_EQ (lots(), "20,1");
    // The window is still open here, and closing it in correction mode would try to post the lines
    // once more.
    corrected.m_correctmode = false;
}
