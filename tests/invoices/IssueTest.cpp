/*
 * Issues documents through the editor's okAction() against a test database and checks what was
 * stored, shown and sent. A test stores a document, opens an editor, queues the answers to the
 * payment questions in ScriptedDialogs, calls okAction() and reads the rows back. Where an issue
 * must be refused, a StoredRows snapshot taken just before the call has to show no difference
 * afterwards. The cases run from refusals before anything is booked, through booking and number
 * conflicts, to failures after the commit, when the document must stay issued.
 */
#include "tests/invoices/DocumentWindow.h"
#include "tests/invoices/IssueFixture.h"

#include "cellar/Glavna.h"
#include "data/session/SQLtoXml.h"
#include "invoices/FiscalService.h"
#include "tests/support/PostingRollback.h"
#include "tests/support/TestCellar.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
    juce::String shownTexts (const ScriptedDialogs& dialogs)
    {
        juce::StringArray texts;
        for (const auto& shown : dialogs.getShown())
            texts.add (shown.text);
        return texts.joinIntoString (" | ");
    }

    // Counts by title, because information boxes also appear among the shown dialogs and must not
    // be taken for payment questions.
    int questionsAsked (const ScriptedDialogs& dialogs)
    {
        int asked = 0;
        for (const auto& shown : dialogs.getShown())
            asked += shown.title == TRANS ("okno Placilo racuna") ? 1 : 0;
        return asked;
    }
} // namespace

// A refusal comes in two forms. A document whose state forbids issuing gives true and one box,
// while incomplete data gives false and leaves the reason in getErrorMessage(). In both the window
// stays open, so true alone does not mean that anything was issued.
TEST_F (Issuing, refusalsBeforeTheLockStoreNothing)
{
    struct Case
    {
        const char* name;
        std::function<int()> document;
        std::function<void (IssuingEditor&)> prepare;
        // Given to the dialogs in this order: 0 is Cancel, 1 is Yes and 2 is No.
        std::vector<int> answers;
        bool result;
        const char* errorKey; ///< the stored error text, or the box for a true result
    };

    auto withLine = [this] (int tip, int method)
    {
        const int id = storeDocument (tip, method);
        addArticleLine (id, 501, tip == 2 || tip == 12 ? "-3" : "3");
        return id;
    };
    // Returns a function that runs later, so `set` and `withLine` are captured by value;
    // references would dangle once this call has returned.
    auto change = [this, withLine] (const std::string& set)
    {
        return [this, withLine, set]
        {
            // Starts from an invoice by transfer with one line, which can be issued as it stands,
            // so the changed column is the one reason for a refusal.
            const int id = withLine (0, 5);
            db.exec ("UPDATE racun SET " + set + " WHERE id=" + std::to_string (id));
            return id;
        };
    };
    const auto none = [] (IssuingEditor&) {};
    // Forces edit mode on a document that would otherwise be stopped for not being in it. With
    // status 30 this leads to the other message, that it cannot be issued again.
    const auto editable = [] (IssuingEditor& e) { e.setEditInsert (true); };

    const Case cases[] = {
        {"not in edit mode", change ("status=30"), none, {}, true, "Racuna ni mogoce urejati"},
        {"issued already", change ("status=30"), editable, {}, true, "Racuna ni mogoce ponovno izdati"},
        {"being issued", change ("status=20"), editable, {}, true, "Racuna ni mogoce urejati"},
        {"no line", [this] { return storeDocument (0, 5); }, none, {}, false, "Racun ni postavk"},
        {"a line without VAT",
         [this]
         {
             // The helper takes the VAT code as an int, so a missing one can only be made by an
             // update after the insert.
             const int id = storeDocument (0, 5);
             const int line = addArticleLine (id, 501, "3");
             db.exec ("UPDATE postavka SET ddv=NULL WHERE id=" + std::to_string (line));
             return id;
         },
         none,
         {},
         false,
         "DDV manjka"},
        {"payment method 0", [withLine] { return withLine (0, 0); }, none, {}, false, "Racun ni nacin placila"},
        {"payment method 8", [withLine] { return withLine (0, 8); }, none, {}, false, "Racun ni nacin placila"},
        {"buyer 0", change ("kupecracun=0"), none, {}, false, "Racun ni kupca"},
        {"buyer 1", change ("kupecracun=1"), none, {}, false, "Racun ni kupca"},
        {"recipient 1", change ("kupecdostava=1"), none, {}, false, "Racun ni kupca"},
        {"closed period",
         [this, withLine]
         {
             // The closing is dated 1 June, after the document's three dates in March, so the
             // document falls into the closed period.
             db.exec ("INSERT INTO zakljucek (tip, avtor, poslovni, blagajna, datum) VALUES "
                      "(2, 1, 3, 5, '2024-06-01 10:00:00')");
             return withLine (0, 5);
         },
         none,
         {},
         false,
         "CashFinalize Racun::okAction"},
        {"Cancel to the payment question", [withLine] { return withLine (0, 2); }, none, {0}, false, "Racun ni placan"},
        {"No, then No", [withLine] { return withLine (0, 2); }, none, {2, 2}, false, "Racun ni placan"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A closing left by an earlier case would refuse the later ones for the wrong reason. It
        // has to go before document() runs, because one case inserts its own there.
        db.exec ("DELETE FROM zakljucek");
        const int id = c.document();
        auto editor = openEditor (id);
        c.prepare (*editor);
        // Taken after the document is stored and prepared, so that the test's own inserts do not
        // count as changes made by okAction().
        StoredRows database (db);

        ScriptedDialogs dialogs;
        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        EXPECT_EQ (editor->okAction(), c.result);
        if (c.result)
        {
            // Stops the test here if no box was shown, since the next line reads the first one.
            ASSERT_EQ (dialogs.getShown().size(), 1u);
            EXPECT_EQ (dialogs.getShown()[0].text, TRANS (c.errorKey));
        }
        else
        {
            EXPECT_EQ (editor->getErrorMessage(), TRANS (c.errorKey));
        }
        EXPECT_EQ (dialogs.getUnexpected(), 0);
        EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
        // The refusal comes before a fiscal invoice is even built, not just before it is sent.
        EXPECT_TRUE (fake->built.empty());
        EXPECT_FALSE (editor->getCloseWindow());
    }

    // A window without a line grid.
    const int id = storeDocument (0, 5);
    // The document has no lines either, yet the missing grid is what gets reported, so that check
    // comes before the one for lines.
    DocumentWindow window (id);
    EXPECT_FALSE (window.okAction());
    EXPECT_EQ (window.getErrorMessage(), TRANS ("Manjka tabela postavk"));
}

// Issues one document of each kind and compares journal, stock, label, reference and status with
// the table. The journal date depends on the kind: invoices given out take the date of service,
// received ones the date received, and quotations, delivery notes and claims the issue date.
TEST_F (Issuing, eachTypeIsBookedWithItsJournalStockLabelAndStatus)
{
    struct Case
    {
        const char* name;
        int tip, method;
        // `claim` turns a received document into a claim through the editor's state, not through a
        // stored column, so it is applied after the editor is opened.
        bool registered, claim;
        std::vector<int> answers;
        // Null leaves the field as the editor filled it. Any other text, even an empty one, is
        // typed over it.
        const char *typedLabel, *typedReference;
        std::string journal; ///< operation:date
        // The line holds three pieces of lot 12, so the lot goes from 20 to 17 for goods going out
        // and to 23 for goods coming in. The other received invoice has a quantity of -3 and
        // therefore ends at 17.
        std::string lotsAfter, label, reference;
        // In these cases 40 is an issued invoice with fiscal confirmation, 30 one issued without
        // it, and 60 a received invoice answered as paid.
        int status;
        bool fiscal, printed, closes;
    };
    // A generated reference is SI00, the year and the number, so number 1 of 2024 gives SI0020241.
    // Payment method 2 alone does not lead to a fiscal record: the quotation and the received
    // invoice have it too, and so does the invoice of the unregistered company, which ends in
    // status 30.
    const Case cases[] = {
        {"cash invoice",
         0,
         2,
         true,
         false,
         {2, 1},
         nullptr,
         nullptr,
         "14:2024-03-02",
         "17 20 20",
         "PP1-B2-1",
         "SI0020241",
         40,
         true,
         true,
         false},
        {"invoice by transfer",
         0,
         5,
         true,
         false,
         {},
         nullptr,
         nullptr,
         "14:2024-03-02",
         "17 20 20",
         "PP1-B2-1",
         "SI0020241",
         30,
         false,
         true,
         false},
        {"quotation with a fiscal method",
         1,
         2,
         true,
         false,
         {},
         nullptr,
         nullptr,
         "15:2024-03-01",
         "20 20 20",
         "PP1-B2-1",
         "",
         30,
         false,
         true,
         false},
        {"delivery note without a payment method",
         6,
         0,
         true,
         false,
         {},
         nullptr,
         "",
         "17:2024-03-01",
         "17 20 20",
         "PP1-B2-1",
         "",
         30,
         false,
         true,
         false},
        {"received invoice",
         10,
         5,
         true,
         false,
         {},
         "R-77",
         "SI00 9911",
         "21:2024-03-03",
         "23 20 20",
         "R-77",
         "SI00 9911",
         30,
         false,
         false,
         false},
        {"received invoice paid in cash",
         10,
         2,
         true,
         false,
         {1},
         "R-78",
         "",
         "21:2024-03-03",
         "23 20 20",
         "R-78",
         "",
         60,
         false,
         false,
         false},
        {"other received invoice",
         12,
         5,
         true,
         false,
         {},
         "R-79",
         "",
         "32:2024-03-03",
         "17 20 20",
         "R-79",
         "",
         30,
         false,
         false,
         false},
        {"claim",
         10,
         5,
         true,
         true,
         {},
         "T-5",
         "",
         "33:2024-03-01",
         "20 20 20",
         "T-5",
         "SI0020241",
         30,
         false,
         false,
         true},
        {"cash invoice of a company not registered for VAT",
         0,
         2,
         false,
         false,
         {2, 1},
         nullptr,
         nullptr,
         "14:2024-03-02",
         "17 20 20",
         "PP1-B2-1",
         "SI0020241",
         30,
         false,
         true,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case stores its document as number 1 and may expect the label PP1-B2-1, so the
        // documents of the case before must be gone and the lots back at 20. Old journal rows can
        // stay, because the journal is read through the document's own link.
        db.exec ("DELETE FROM prenos");
        db.exec ("DELETE FROM postavka");
        db.exec ("DELETE FROM racun");
        db.exec ("UPDATE hramba SET stevilo=20");
        setCompany (c.registered);
        // The fake collects built invoices across cases, while the check below counts those of one
        // case.
        fake->built.clear();

        const int id = storeDocument (c.tip, c.method);
        addArticleLine (id, 501, c.tip == 12 ? "-3" : "3");
        auto editor = openEditor (id);
        if (c.claim)
            editor->m_terjatevobveznost = 2;
        if (c.typedLabel != nullptr)
            edit (editor->oznakaValue, c.typedLabel);
        if (c.typedReference != nullptr)
            edit (editor->sklicValue, c.typedReference);

        ScriptedDialogs dialogs;
        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage() << " / " << shownTexts (dialogs);
        // As many payment questions as queued answers: none was skipped, and kinds without answers
        // asked nothing.
        EXPECT_EQ (questionsAsked (dialogs), (int) c.answers.size());
        EXPECT_EQ (dialogs.getUnexpected(), 0);

        const auto key = std::to_string (id);
        // Joining through racun.glavna checks the link along with the journal row; a row that was
        // written but not linked would give no result.
        EXPECT_EQ (text ("SELECT g.opravilo, DATE(g.datum) FROM glavna AS g JOIN racun AS r ON r.glavna=g.id "
                         "WHERE r.id="
                         + key),
                   c.journal);
        EXPECT_EQ (lots(), c.lotsAfter);
        EXPECT_EQ (text ("SELECT oznaka, IFNULL(sklic, ''), status FROM racun WHERE id=" + key),
                   c.label + ":" + c.reference + ":" + std::to_string (c.status));
        // The open editor must carry the same status as the row, or it would go on treating the
        // document as a draft.
        EXPECT_EQ (editor->head.status, c.status);
        EXPECT_EQ (fake->built.size(), c.fiscal ? 1u : 0u);
        EXPECT_EQ (text ("SELECT COUNT(*) FROM fuinvoice WHERE EOR IS NOT NULL AND racunid=" + key),
                   c.fiscal ? "1" : "0");
        if (c.fiscal)
        {
            EXPECT_EQ (editor->eor, juce::String (text ("SELECT EOR FROM fuinvoice WHERE racunid=" + key)));
        }
        EXPECT_EQ (editor->getPrintDialog() != nullptr, c.printed);
        EXPECT_EQ (editor->getCloseWindow(), c.closes);
    }
}

TEST_F (Issuing, aStornoReferencesTheNewestFiscalRecordOfItsSourceEvenWhileItWaits)
{
    // Status 41 is that of an issued invoice still waiting for its fiscal confirmation.
    const int source = storeDocument (0, 2, 4, 41);
    addArticleLine (source, 501, "3");
    // Neither record has an EOR, so both are unconfirmed. The second gets the higher id and is the
    // one the storno must refer to.
    db.exec ("INSERT INTO fuinvoice (racunid, ZOI) VALUES (" + std::to_string (source) + ", 'a'), ("
             + std::to_string (source) + ", 'b')");
    // Read before issuing, because the storno adds a fiscal record of its own and would then be
    // the newest.
    const auto newest = std::stoi (db.value ("SELECT MAX(id) FROM fuinvoice"));

    auto editor = openEditor (source, 2);
    ASSERT_EQ (editor->head.tip, 2);
    ScriptedDialogs dialogs;
    dialogs.thenAnswer (2).thenAnswer (1);
    ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage() << " / " << shownTexts (dialogs);

    ASSERT_EQ (fake->built.size(), 1u);
    EXPECT_EQ (fake->built[0].ReferenceInvoiceIdentifier, newest);
    // The editor was opened on the source but issues a separate document, so the id is taken from
    // the editor after the issue.
    const auto key = std::to_string (editor->getId());
    EXPECT_EQ (text ("SELECT g.opravilo FROM glavna AS g JOIN racun AS r ON r.glavna=g.id WHERE r.id=" + key), "22");
    // The source was stored without being booked, so lot 12 still had 20 pieces and the storno
    // adds its 3.
    EXPECT_EQ (lots(), "23 20 20") << "a storno brings the goods back";
    EXPECT_EQ (text ("SELECT status FROM racun WHERE id=" + key), "40");

    // A credit note without a confirmed source is refused before anything is stored.
    const int orphan = storeDocument (0, 2, 5, 30);
    addArticleLine (orphan, 501, "1");
    auto second = openEditor (orphan, 2);
    StoredRows database (db);
    ScriptedDialogs again;
    again.thenAnswer (2).thenAnswer (1);
    EXPECT_FALSE (second->okAction());
    EXPECT_EQ (second->getErrorMessage(),
               TRANS ("Napaka v podatkih za FURS.").replace ("%s", TRANS ("izvorni racun ni davcno potrjen")));
    EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
}

// Two drafts both carry number 8 and the other one is issued while this one is waiting. The number
// shown in the editor is therefore just a proposal, and the final one has to be chosen under the
// table locks.
TEST_F (Issuing, aNumberIssuedMeanwhileOnAnotherWorkstationIsNotGivenTwice)
{
    storeDocument (0, 2, 7, 30);
    const int mine = storeDocument (0, 2, 8);
    addArticleLine (mine, 501, "3");
    const int theirs = storeDocument (0, 2, 8);
    addArticleLine (theirs, 502, "1");

    auto editor = openEditor (mine);
    ASSERT_EQ (editor->zaporednaValue.toString(), "8");

    // The other workstation issues its document with 8 and still holds the locks.
    db.exec ("LOCK TABLES racun WRITE, zakljucek WRITE");
    // Done while the locks are held, so the editor cannot see number 8 taken until they are
    // released.
    db.exec ("UPDATE racun SET status=30, oznaka='PP1-B2-8' WHERE id=" + std::to_string (theirs));

    std::atomic<bool> waited{false};
    // Table locks belong to a connection, so okAction() is held up by db's locks only because it
    // works through another one. The thread unlocks whether or not a waiter turned up, so that the
    // issue cannot hang. The main thread leaves db alone until the join.
    std::thread other (
        [this, &waited]
        {
            waited = db.waitForLockWaiter (60000);
            db.exec ("UNLOCK TABLES");
        });

    ScriptedDialogs dialogs;
    dialogs.thenAnswer (2).thenAnswer (1);
    // The result is kept and checked after the join. A failing ASSERT here would leave the
    // function with a joinable thread, whose destructor ends the program.
    const bool issued = editor->okAction();
    other.join();
    ASSERT_TRUE (issued) << editor->getErrorMessage() << " / " << shownTexts (dialogs);
    // Without this the test could pass although the two issues never overlapped.
    EXPECT_TRUE (waited) << "the issue waited for the other workstation's locks";

    const auto key = std::to_string (mine);
    // Number 8 went to the other document, so this one moves on to 9, and label, reference and
    // fiscal number must all be made from the new number.
    EXPECT_EQ (text ("SELECT zaporedna, oznaka, sklic, status FROM racun WHERE id=" + key), "9:PP1-B2-9:SI0020249:40");
    EXPECT_EQ (text ("SELECT fuID FROM fuinvoice WHERE racunid=" + key), "PP1-B2-9");
    EXPECT_EQ (editor->zaporednaValue.toString(), "9");
    EXPECT_EQ (editor->oznakaValue.toString(), "PP1-B2-9");
    // Counts repeated numbers among issued documents. Here they are 7, 8 and 9, so 3 - 3 = 0.
    EXPECT_EQ (text ("SELECT COUNT(*) - COUNT(DISTINCT zaporedna) FROM racun WHERE status>=20"), "0");
}

// A trigger makes one step of the issue fail, and the database, the editor and the number must
// then be as before. The same editor issues again once the trigger is gone, which shows that no
// half-finished state stayed behind in it.
TEST_F (Issuing, aRefusedStepLeavesNothingAndTheNumberStaysFree)
{
    struct Case
    {
        const char* name;
        const char* trigger;
        const char* errorKey;
        // By how much the fake's count of discarded invoices must rise: 1 when a booking step
        // fails, 0 when inserting the fiscal record itself fails.
        int discarded;
    };
    // The triggers compare with <=> because it treats NULL as a value. With a plain = a change
    // from NULL to a journal id would give NULL, and the trigger would not fire. The status
    // trigger names 41 because a cash invoice is stored as waiting before its confirmation makes
    // it 40.
    const Case cases[] = {
        {"journal row", "BEFORE INSERT ON glavna FOR EACH ROW SIGNAL SQLSTATE '45000'", "Napaka pri vnosu racuna", 1},
        {"journal link",
         "BEFORE UPDATE ON racun FOR EACH ROW IF NOT (NEW.glavna <=> OLD.glavna) THEN SIGNAL SQLSTATE '45000'; END IF",
         "Napaka pri vnosu racuna", 1},
        {"stock of the third line",
         "BEFORE INSERT ON prenos FOR EACH ROW IF NEW.hramba=14 THEN SIGNAL SQLSTATE '45000'; END IF",
         "Napaka pri knizenju racuna", 1},
        {"wine of the fourth line", "BEFORE INSERT ON pretok FOR EACH ROW SIGNAL SQLSTATE '45000'",
         "Napaka pri knizenju racuna", 1},
        {"label and reference",
         "BEFORE UPDATE ON racun FOR EACH ROW IF NOT (NEW.sklic <=> OLD.sklic) THEN SIGNAL SQLSTATE '45000'; END IF",
         "Napaka pri knizenju racuna", 1},
        {"status", "BEFORE UPDATE ON racun FOR EACH ROW IF NEW.status IN (30, 41) THEN SIGNAL SQLSTATE '45000'; END IF",
         "Napaka pri vnosu racuna", 1},
        {"fiscal record", "BEFORE INSERT ON fuinvoice FOR EACH ROW SIGNAL SQLSTATE '45000'",
         "Napaka v podatkih za FURS.", 0},
    };

    const int source = storeDocument (0, 2);
    // Three lots are needed so that the refusal for lot 14 comes after lots 12 and 13 were booked,
    // which leaves real work to undo.
    for (int article : {501, 502, 503})
        addArticleLine (source, article, "1");
    // and a fourth line of wine from vessel 601
    TestCellar (db, "Klet").id (1).insert();
    TestCellar::Vessel (db, "P601").id (601).klet (1).volumen (1000).tipizacija (1).insert();
    TestCellar::Wine (db).id (701).parcela (1).sorta (1).letnik (2024).insert();
    TestCellar::stock (db, 601, 701, "300");
    db.exec ("INSERT INTO artikel (id, ime, tip, link, parent, cena, ddv, active) VALUES "
             "(504, 'Odprto vino', 4, 601, 1, 2, 7, 1)");
    // An open wine line links to the vessel itself instead of a lot, so it is booked in pretok
    // while the article lines go to prenos.
    TestDocument::Line (db, source)
        .tip (4)
        .artikel (504)
        .link (601)
        .ident ("x")
        .opis ("x")
        .kolicina ("2")
        .cena ("2")
        .popust (0)
        .ddv (7)
        .insert();

    // Each case ends with one issued invoice, so the next free number moves on and is read afresh.
    // The lots lose one piece per case, and seven cases take them from 20 to 13.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto editor = openEditor (source, 0); // a new invoice with the source's lines
        const int idBefore = editor->getId();
        // An id below 1 marks a document that has no row yet.
        ASSERT_LT (idBefore, 1);
        const auto number = editor->zaporednaValue.toString();
        const int discardedBefore = fake->discarded;
        // Created after the editor is open, so that it can hit only the issue. The name is the
        // same in each case, so the trigger must be dropped before the next one.
        db.exec (std::string ("CREATE TRIGGER refuse_step ") + c.trigger);
        StoredRows database (db);

        {
            ScriptedDialogs dialogs;
            dialogs.thenAnswer (2).thenAnswer (1);
            EXPECT_FALSE (editor->okAction());
            // The fiscal message has its %s replaced by a reason, so the comparison covers the
            // text before it. Keys without %s are compared whole.
            EXPECT_TRUE (
                editor->getErrorMessage().startsWith (TRANS (c.errorKey).upToFirstOccurrenceOf ("%s", false, false)))
                << editor->getErrorMessage();
        }
        EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
        // If the id of the row that was rolled back stayed in the editor, the next attempt would
        // take the document for a stored one.
        EXPECT_EQ (editor->getId(), idBefore);
        EXPECT_EQ (editor->zaporednaValue.toString(), number);
        EXPECT_EQ (editor->head.status, 10);
        EXPECT_EQ (fake->discarded - discardedBefore, c.discarded);
        EXPECT_EQ (editor->qrCode, nullptr);

        db.exec ("DROP TRIGGER refuse_step");
        ScriptedDialogs dialogs;
        dialogs.thenAnswer (2).thenAnswer (1);
        ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage() << " / " << shownTexts (dialogs);
        const auto key = std::to_string (editor->getId());
        // The refused attempt must not use up the number: the second attempt gets the very one
        // shown before.
        EXPECT_EQ (text ("SELECT zaporedna, status FROM racun WHERE id=" + key), number.toStdString() + ":40");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM racun WHERE status>=20 AND zaporedna=" + number.toStdString()), "1");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM postavka WHERE racun=" + key), "4") << "the lines were saved again";
        EXPECT_EQ (text ("SELECT COUNT(*) FROM pretok AS p JOIN racun AS r ON r.glavna=p.glavna WHERE r.id=" + key),
                   "1");
        // Three rows for the three article lines. The fourth line is wine and was counted in
        // pretok above.
        EXPECT_EQ (text ("SELECT COUNT(*) FROM prenos AS p JOIN racun AS r ON r.glavna=p.glavna WHERE r.id=" + key),
                   "3");
    }
}

TEST_F (Issuing, aDocumentIssuedMeanwhileElsewhereIsNotBookedTwice)
{
    const int id = storeDocument (0, 5);
    addArticleLine (id, 501, "3");
    auto editor = openEditor (id);
    // Changed after the editor was opened, so the editor still believes it holds a draft. The
    // conflict has to be found by comparing with the row, and it returns false, unlike a document
    // that was already issued when opened.
    db.exec ("UPDATE racun SET status=30, zaporedna=1 WHERE id=" + std::to_string (id));
    StoredRows database (db);

    ScriptedDialogs dialogs;
    EXPECT_FALSE (editor->okAction());
    EXPECT_EQ (editor->getErrorMessage(), TRANS ("Racun je bil medtem spremenjen"));
    EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
    EXPECT_EQ (lots(), "20 20 20");
}

TEST_F (Issuing, stepsAfterTheCommitLeaveTheDocumentIssued)
{
    // The confirmation fails: the invoice waits with its number, and the
    // payment answered at the issue is recorded all the same.
    fake->failSend = "Could not connect to server";
    const int first = storeDocument (0, 2);
    addArticleLine (first, 501, "3");
    auto editor = openEditor (first);
    {
        ScriptedDialogs dialogs;
        // One answer is enough: Yes to being paid leaves no second question about issuing it
        // unpaid.
        dialogs.thenAnswer (1);
        // Issued and paid: the issue goes on to its print, the box says what is left.
        EXPECT_TRUE (editor->okAction()) << editor->getErrorMessage();
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Fiscalisation NOT successful!"))) << shownTexts (dialogs);
        EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Izdan placan ni potrjen").replace ("%s", "PP1-B2-1"));
        EXPECT_NE (editor->getPrintDialog(), nullptr);
        // The print window is a child of the editor and has to be closed before the test goes on
        // with other editors.
        if (auto* print = editor->childWindow.get())
            print->closeMW();
        pump();
    }
    // Status 61 is paid but still waiting for confirmation, where 41 is waiting and unpaid. The
    // amount is 3 x 10 plus 22 % VAT, which gives 36.6.
    EXPECT_EQ (text ("SELECT zaporedna, oznaka, status, placanavrednost FROM racun WHERE id=" + std::to_string (first)),
               "1:PP1-B2-1:61:36.6");
    EXPECT_EQ (editor->qrCode, nullptr);

    // The waiting invoice keeps number 1 although its confirmation failed, so the next document is
    // offered 2.
    const int next = storeDocument (0, 5);
    EXPECT_EQ (openEditor (next)->zaporednaValue.toString(), "2");

    // The e-invoice fails: the invoice stays issued, the box says so and why,
    // and its print is offered.
    fake->failSend = {};
    fake->failEInvoice = "p12_file not set";
    const int eInvoice = storeDocument (0, 6);
    addArticleLine (eInvoice, 501, "1");
    auto second = openEditor (eInvoice);
    {
        ScriptedDialogs dialogs;
        EXPECT_TRUE (second->okAction()) << second->getErrorMessage();
        ASSERT_EQ (dialogs.getShown().size(), 1u) << shownTexts (dialogs);
        EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Izdan eracun ni zapisan")
                                                       .replace ("%s", second->oznakaValue.toString())
                                                       .replace ("%r", TRANS ("p12_file not set")));
        EXPECT_NE (second->getPrintDialog(), nullptr);
        if (auto* print = second->childWindow.get())
            print->closeMW();
        pump();
    }
    EXPECT_EQ (text ("SELECT status FROM racun WHERE id=" + std::to_string (eInvoice)), "30");
    // The fake notes the attempt even though it was told to fail, so the count covers attempts and
    // not just written e-invoices.
    ASSERT_EQ (fake->eInvoices.size(), 1u);
    EXPECT_EQ (fake->eInvoices[0].racun, eInvoice);

    // A credit note paid by e-invoice writes none.
    const int credit = storeDocument (2, 6);
    addArticleLine (credit, 501, "-1");
    auto third = openEditor (credit);
    ScriptedDialogs dialogs;
    EXPECT_TRUE (third->okAction()) << third->getErrorMessage();
    // The count stays at 1 and the fake notes failed attempts too, so for the credit note no
    // e-invoice was even tried.
    EXPECT_EQ (fake->eInvoices.size(), 1u);
}

TEST_F (Issuing, anEInvoiceOfMoreVatRatesThanItsSummariesHoldIsRefusedBeforeItIsNumbered)
{
    // 22 %, 9.5 %, the flat rate of 8 % and an exempt 0 %.
    struct Case
    {
        const char* what;
        // VAT codes, not percentages: 7 is 22 %, 3 is 9.5 %, 4 is 8 % and 12 is 0 %.
        std::vector<int> rates;
        int method; ///< 6: e-invoice
        bool issued;
    };
    // The limit is three different rates and applies to e-invoices alone, so the same four rates
    // can be issued when paid by transfer.
    const Case cases[] = {
        {"three rates", {7, 3, 12}, 6, true},
        {"four rates", {7, 3, 4, 12}, 6, false},
        {"four rates, paid by transfer", {7, 3, 4, 12}, 5, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool eInvoice = c.method == 6;
        const int id = storeDocument (0, c.method);
        for (int rate : c.rates)
            addArticleLine (id, 501, "1", rate);
        auto editor = openEditor (id);
        StoredRows database (db);
        // Earlier cases may have written e-invoices, so the checks below compare with this count
        // instead of zero.
        const auto written = fake->eInvoices.size();

        ScriptedDialogs dialogs;
        EXPECT_EQ (editor->okAction(), c.issued) << editor->getErrorMessage();
        if (auto* print = editor->childWindow.get())
            print->closeMW();
        pump();
        if (c.issued)
        {
            EXPECT_EQ (text ("SELECT status FROM racun WHERE id=" + std::to_string (id)), "30");
            EXPECT_EQ (fake->eInvoices.size(), written + (eInvoice ? 1 : 0));
            continue;
        }
        EXPECT_EQ (
            editor->getErrorMessage(),
            TRANS ("eracun prevec stopenj DDV").replace ("%d", "3").replace ("%s", "22.00 %, 9.50 %, 8.00 %, 0.00 %"));
        EXPECT_EQ (database.update().describe(), "") << "not numbered, booked or saved";
        EXPECT_EQ (fake->eInvoices.size(), written);
        EXPECT_EQ (editor->head.status, 10);
        // The refusal is reported through the error message alone, before the user is asked or
        // shown anything.
        EXPECT_TRUE (dialogs.getShown().empty());
    }
}

TEST_F (Issuing, aCorrectionRebooksUnderItsJournalRowAndKeepsThePaidStatus)
{
    db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (21, '2024-03-03 12:00:00', NOW())");
    // Must follow the insert directly, because the next insert would replace the last id.
    const int glavna = lastId();
    const int id = storeDocument (10, 5, 3, 60);
    // The paid amount of 30 is below the total of 36.60, so the status has to be kept as it is; it
    // cannot be derived again from the amounts. The copy count of 2 must fall to 0 with the
    // correction.
    db.exec ("UPDATE racun SET kupecracun=21, kupecdostava=21, kopija=2, placanavrednost=30, glavna="
             + std::to_string (glavna) + " WHERE id=" + std::to_string (id));
    addArticleLine (id, 501, "3"); // 30.00 net, 36.60 with VAT

    auto editor = openEditor (id);
    ASSERT_FALSE (editor->editing);
    // A paid document opens locked. Correction mode is switched on before editing, and okAction()
    // then books it again where it would otherwise refuse an issued document.
    editor->m_correctmode = true;
    editor->setEditInsert (true);
    edit (editor->oznakaValue, "AT-3");

    const auto journalRows = text ("SELECT COUNT(*) FROM glavna");
    ScriptedDialogs dialogs;
    ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage() << " / " << shownTexts (dialogs);
    EXPECT_EQ (text ("SELECT COUNT(*) FROM glavna"), journalRows) << "no new journal row";
    EXPECT_EQ (text ("SELECT glavna, kopija, status, oznaka FROM racun WHERE id=" + std::to_string (id)),
               std::to_string (glavna) + ":0:60:AT-3");
    // The document was stored without transfers, so this one row comes from the correction. It
    // hangs on the old journal row and brings 3 pieces in.
    EXPECT_EQ (text ("SELECT glavna, smer, kolicina FROM prenos"), std::to_string (glavna) + ":1:3");
    // Both modes end with the issue, so the corrected document is locked again.
    EXPECT_FALSE (editor->m_correctmode);
    EXPECT_FALSE (editor->editing);
}

TEST_F (Issuing, withoutAFiscalClientOnlyInvoicesWithoutVerificationIssue)
{
    // Installing null destroys the fake, so the pointer is cleared with it.
    FiscalService::install (nullptr);
    fake = nullptr;

    const int cash = storeDocument (0, 2);
    addArticleLine (cash, 501, "3");
    auto editor = openEditor (cash);
    StoredRows database (db);
    {
        ScriptedDialogs dialogs;
        dialogs.thenAnswer (2).thenAnswer (1);
        EXPECT_FALSE (editor->okAction());
        EXPECT_EQ (editor->getErrorMessage(),
                   TRANS ("Napaka v podatkih za FURS.").replace ("%s", TRANS ("Davcno potrjevanje ni na voljo") + "."))
            << "the reason, closed by a stop, and what to do";
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Davcno potrjevanje ni na voljo"))) << shownTexts (dialogs);
        EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Izdaja NOT successful!"))) << shownTexts (dialogs);
    }
    EXPECT_EQ (database.update().describe(), "") << "nothing is stored";

    const int transfer = storeDocument (0, 5);
    addArticleLine (transfer, 501, "3");
    auto second = openEditor (transfer);
    ScriptedDialogs dialogs;
    EXPECT_TRUE (second->okAction()) << second->getErrorMessage();
    // Payment by transfer needs no fiscal record, so it works without a service. It gets number 1,
    // which shows that the refused cash invoice did not take it.
    EXPECT_EQ (text ("SELECT zaporedna, status FROM racun WHERE id=" + std::to_string (transfer)), "1:30");
}

TEST_F (Issuing, closingAsksOnlyOfEditsThatNoIssueStored)
{
    // Issued with an edit: the issue stored it, so the close has nothing to lose.
    const int transfer = storeDocument (0, 5);
    addArticleLine (transfer, 501, "3");
    auto editor = openEditor (transfer);
    edit (editor->narocilnicaValue, "N-1");
    {
        ScriptedDialogs dialogs;
        ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage() << " / " << shownTexts (dialogs);
        // The count after the issue is the base for comparison, so that boxes shown by the issue
        // itself are not mistaken for a question on closing.
        const auto shown = dialogs.getShown().size();
        EXPECT_TRUE (editor->cancelActionAsk());
        EXPECT_EQ (dialogs.getShown().size(), shown) << shownTexts (dialogs);
        EXPECT_TRUE (editor->getCloseWindow());
    }
    EXPECT_EQ (text ("SELECT narocilnica, status FROM racun WHERE id=" + std::to_string (transfer)), "N-1:30");

    // A refused issue stores nothing, so the edit is still there to lose.
    FiscalService::install (nullptr);
    fake = nullptr;
    const int cash = storeDocument (0, 2, 2);
    addArticleLine (cash, 501, "3");
    auto refused = openEditor (cash);
    edit (refused->narocilnicaValue, "N-2");
    ScriptedDialogs dialogs;
    dialogs.thenAnswer (2).thenAnswer (1);
    ASSERT_FALSE (refused->okAction());
    // Queued after the issue has used its own two answers. It is No to the question whether to
    // drop the edit, so the window must stay open.
    dialogs.thenAnswer (2);
    // Returns true here as well as when the window closes, so getCloseWindow() is what tells the
    // two apart.
    EXPECT_TRUE (refused->cancelActionAsk());
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("cancel edit question")) << shownTexts (dialogs);
    EXPECT_FALSE (refused->getCloseWindow());
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (Issuing, anIssueIsStoredWholeOrNotAtAll)
{
    // The tables come from the classes that number, book and save, so a table added to their locks
    // reaches the rollback check without a change here.
    TableLocks locks;
    locks.addWriteLock ("racun");
    FiscalService::get().addLockTables (locks);
    Glavna::addLockTables (locks);
    Racun::addSaveLockTables (locks);
    PregledBazePostavka::addLockTables (locks, PregledBazePostavka::LockedOperation::razknjizi);
    PregledBazePostavka::addLockTables (locks, PregledBazePostavka::LockedOperation::vknjizi);

    // Declared outside the lambdas because one opens the editor and the other issues with it.
    std::unique_ptr<IssuingEditor> editor;
    PostingRollback::check (db, {"cash invoice of two lines",
                                 PostingRollback::written (locks),
                                 [&]
                                 {
                                     const int id = storeDocument (0, 2);
                                     addArticleLine (id, 501, "3");
                                     addArticleLine (id, 502, "2");
                                     editor = openEditor (id);
                                 },
                                 [&]
                                 {
                                     // Clears the message of an earlier attempt, so that a failure
                                     // reports its own reason.
                                     editor->setErrorMessage ({});
                                     return editor->okAction() ? juce::Result::ok()
                                                               : juce::Result::fail (editor->getErrorMessage());
                                 },
                                 {2, 1}});
    // The issue is booked exactly once in the end: 20 - 3 = 17, 20 - 2 = 18, and lot 14 is
    // untouched.
    EXPECT_EQ (lots(), "17 18 20");
}
