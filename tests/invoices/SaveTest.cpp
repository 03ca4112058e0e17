/*
 * Checks that a save writes the head row in racun and its postavka lines together, or leaves the
 * database as it was. Tests open an editor on a new document (id 0) or a stored one, change its
 * head or lines, call saveAction and read the tables back with SQL. Failures come from the
 * database side: a trigger refuses inserts, or rows change behind the open editor. The result of
 * saveAction alone does not tell what was stored: it is true outside edit mode, where nothing is
 * written, and false for a document stored short of stock.
 */
#include "tests/invoices/EditorFixture.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/session/LockedSection.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/PostingRollback.h"

namespace
{
    /** The editor with the state the save keeps in reach. */
    class SavingEditor : public Editor
    {
    public:
        using Editor::Editor;
        using Racun::editing;
        using Racun::m_terjatevobveznost;
        using Racun::narocilnicaValue;
    };

    /** Lot 12 of 20 bottles of article 501 in warehouse 1, and the editor's
        documents of premises 3 and register 5 in the current year. */
    class Saving : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            db.exec ("INSERT INTO skladisce (id, ime) VALUES (1, 'Glavno'), (3, 'Zunanje')");
            db.exec ("INSERT INTO artikel (id, ime, tip, link, parent, cena, ddv, active) VALUES "
                     "(501, 'Rebula', 2, 1, 1, 4.2, 7, 1), (502, 'Paket', 3, 1, 1, 9, 7, 1)");
            // The only stored lot, so a later count of 1 in hramba means a save left no new lot
            // behind. The 20 pieces are the limit the quantities below play against: 3 fits, 25
            // does not.
            db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES (12, 1, 501, 0, 20)");
        }

        static std::unique_ptr<SavingEditor> openEditor (int id, int mode)
        {
            auto editor = std::make_unique<SavingEditor> (id, mode);
            pump();
            return editor;
        }

        /** A lot as the warehouse picker hands it over. */
        static Hramba lot (int id, int articleId, int warehouse, int kind)
        {
            Hramba h;
            h.id = id;
            h.artikel.id = articleId;
            h.artikel.ime = "Rebula";
            h.artikel.tip.id = kind;
            h.artikel.cena = 4.2;
            h.artikel.ddv.id = 7;
            h.artikel.ddv.stopnja = 22;
            h.skladisce.id = warehouse;
            // Fixed at 20 even for a lot with id 0 that is not stored yet. The stock check still
            // reports such a line as short, so this figure is not what decides it.
            h.stevilo = 20;
            return h;
        }

        /** Adds a line of that lot with the quantity typed in. */
        static void addArticleLine (SavingEditor& editor, const Hramba& from, const char* kolicina)
        {
            // The lot has to be set on the grid before insertArtikel, which takes no lot itself.
            // The quantity then goes to the last row, which relies on the new line being appended
            // at the end.
            auto& grid = editor.grid();
            grid.setIDN (from, 1);
            grid.insertArtikel (editor.getRacun());
            grid.getRow (grid.getNumRows() - 1)->setAttribute ("Kolicina", kolicina);
        }

        std::string text (const std::string& sql) { return db.text (sql); }

        // The stored heads as one string: columns joined by colons, rows by spaces, in id order.
        // No documents give an empty string, and a NULL column reads as NULL, unlike an empty
        // text. Changing the column list means changing the expected strings of the tests.
        std::string documents()
        {
            return text ("SELECT id, tip, zaporedna, oznaka, blagajna, fubprem, status, narocilnica, placanavrednost, "
                         "seznamplacil FROM racun ORDER BY id");
        }
        // The stored lines in the order they were inserted. For an article line, link holds the id
        // of its lot; the service line has 0 there.
        std::string lines()
        {
            return text ("SELECT racun, tip, artikel, link, kolicina, cena FROM postavka ORDER BY id");
        }

        // One letter per grid row, in row order: i for a line not stored yet, m for a stored line
        // with unsaved changes, - for one with nothing to save. An inserted row stays i even if it
        // is also marked modified.
        static std::string flags (PregledBazePostavka& grid)
        {
            std::string f;
            for (auto* row : grid.getRows())
                f += SQLtoXml::isInserted (row) ? "i" : row->hasAttribute ("modified") ? "m" : "-";
            return f;
        }

        // Makes the server reject every insert into the table, while updates and deletes still
        // pass. The trigger stays until it is dropped, so a test that goes on saving, or calls
        // this again for the same table, has to drop refuse_ plus the table name first.
        void refuse (const std::string& table)
        {
            db.exec ("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table
                     + " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'");
        }
    };

    TEST_F (Saving, outsideEditModeNothingIsWritten)
    {
        const int issued = addDocument (0, 4, 30, currentYear());
        auto editor = openEditor (issued, 14);
        ASSERT_FALSE (editor->editing);
        const auto before = documents();

        // Has to exist before the save, so that the message saveAction shows is recorded here.
        ScriptedDialogs dialogs;
        EXPECT_TRUE (editor->saveAction());
        ASSERT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (dialogs.getShown()[0].title, TRANS ("Message"));
        EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("Racuna ni mogoce urejati"));
        EXPECT_EQ (documents(), before);
    }

    TEST_F (Saving, theFirstSaveInsertsTheHeadAndTheLinesUnderItsNewId)
    {
        auto editor = openEditor (0, 0);
        auto& grid = editor->grid();
        ASSERT_TRUE (grid.insertAction (5, "STOR", "Prevoz"));
        grid.getRow (0)->setAttribute ("Kolicina", "1.25");
        addArticleLine (*editor, lot (12, 501, 1, 2), "3");

        ASSERT_TRUE (editor->saveAction()) << editor->getErrorMessage();
        const int id = editor->getId();
        ASSERT_GT (id, 0);
        // The register id goes into racun.blagajna; the joined label, premises
        // label, payment flag and total are not columns of racun.
        EXPECT_EQ (documents(), std::to_string (id) + ":0:1:PP1-B2-1:5:3:10::0:");
        const auto key = std::to_string (id);
        // Reads as racun, tip, artikel, link, kolicina, cena: the service line has type 5, no lot
        // and price 0, the article line type 2, article 501 from lot 12 and the price 4.2 the lot
        // brought along.
        EXPECT_EQ (lines(), key + ":5:1:0:1.25:0 " + key + ":2:501:12:3:4.2");
        EXPECT_EQ (flags (grid), "--") << "the lines were reloaded as stored";
        // Still the full 20 of lot 12 although the line takes 3: saving at this status does not
        // draw from the stock.
        EXPECT_EQ (grid.getRow (1)->getIntAttribute ("zaloga"), 20);

        // A later save updates the same row.
        edit (editor->narocilnicaValue, "N-7");
        ASSERT_TRUE (editor->saveAction()) << editor->getErrorMessage();
        EXPECT_EQ (editor->getId(), id);
        EXPECT_EQ (documents(), std::to_string (id) + ":0:1:PP1-B2-1:5:3:10:N-7:0:");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM postavka"), "2");
    }

    TEST_F (Saving, aNumberTakenMeanwhileIsRenumberedBeforeTheInsert)
    {
        // With mode 1 the delivery-note number follows the invoice label: left alone it becomes
        // the new label, and a typed one has just the label inside it replaced, so D PP1-B2-1/a
        // turns into D PP1-B2-2/a. With mode 2 the typed number stays as it is.
        const struct
        {
            int mode;
            const char* typed; // the delivery-note number typed in, or none
            const char* dobavnica;
        } cases[] = {
            {1, nullptr, "PP1-B2-2"},
            {1, "D PP1-B2-1/a", "D PP1-B2-2/a"},
            {2, "D PP1-B2-1/a", "D PP1-B2-1/a"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::to_string (c.mode) + (c.typed != nullptr ? c.typed : ""));
            // Empties the numbering, so that each editor is offered number 1 again.
            db.exec ("DELETE FROM racun");
            SettingsStore::current().setValue (InvoiceSettingKeys::racunDobavnicaMode, c.mode);
            auto editor = openEditor (0, 0);
            ASSERT_EQ (editor->head.zaporedna, 1);
            if (c.typed != nullptr)
                edit (editor->dobavnicaValue, c.typed);

            // Takes number 1 after the editor has already shown it. The type is 2 and the editor's
            // document has 0, yet the number counts as taken, so both types share one sequence.
            addDocument (2, 1, 30, currentYear()); // issued on another workstation meanwhile
            ASSERT_TRUE (editor->saveAction()) << editor->getErrorMessage();
            EXPECT_EQ (editor->head.zaporedna, 2);
            EXPECT_EQ (editor->zaporednaValue.toString(), "2");
            EXPECT_EQ (editor->oznakaValue.toString(), "PP1-B2-2");
            EXPECT_EQ (editor->dobavnicaValue.toString(), c.dobavnica);
            EXPECT_EQ (
                text ("SELECT zaporedna, oznaka, dobavnica FROM racun WHERE id=" + std::to_string (editor->getId())),
                std::string ("2:PP1-B2-2:") + c.dobavnica);
        }
        SettingsStore::current().removeValue (InvoiceSettingKeys::racunDobavnicaMode);
    }

    TEST_F (Saving, linesShortOfStockAreSavedAndReported)
    {
        for (int claim : {1, 2})
        {
            SCOPED_TRACE (claim);
            auto editor = openEditor (0, 0);
            editor->m_terjatevobveznost = claim;
            addArticleLine (*editor, lot (12, 501, 1, 2), "25");

            // The result is false for claim 1 because 25 is more than the 20 in lot 12, but that
            // is a report and not a rollback: the id and the line checked below are there in both
            // cases.
            EXPECT_EQ (editor->saveAction(), claim == 2) << "a claim is saved without the stock check";
            if (claim == 1)
            {
                EXPECT_EQ (editor->getErrorMessage(), TRANS ("artiklov ni na zalogi"));
            }
            EXPECT_GT (editor->getId(), 0);
            EXPECT_EQ (text ("SELECT kolicina FROM postavka WHERE racun=" + std::to_string (editor->getId())), "25");
        }
    }

    //==============================================================================
    TEST_F (Saving, aRefusedLineLeavesTheNewDocumentUnsaved)
    {
        auto editor = openEditor (0, 0);
        auto& grid = editor->grid();
        ASSERT_TRUE (grid.insertAction (5, "STOR", "Prevoz"));
        // Lot id 0 means there is no lot yet for article 502 in warehouse 3, so the save has to
        // create one in hramba as well as the line.
        addArticleLine (*editor, lot (0, 502, 3, 3), "2");
        refuse ("postavka");

        EXPECT_FALSE (editor->saveAction());
        EXPECT_TRUE (editor->getErrorMessage().startsWith (TRANS ("Napaka pri shranjevanju racuna")));
        EXPECT_TRUE (editor->getErrorMessage().contains ("refused by the test")) << editor->getErrorMessage();
        EXPECT_EQ (documents(), "");
        EXPECT_EQ (lines(), "");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM hramba"), "1") << "the lot made for the line went back too";
        // The editor has to go back along with the database. If it kept the new id, the lot link
        // or cleared row marks, the next save would try to update rows that do not exist.
        EXPECT_EQ (editor->getId(), 0);
        EXPECT_EQ (editor->head.zaporedna, 1);
        EXPECT_EQ (flags (grid), "ii");
        EXPECT_EQ (grid.getRow (1)->getIntAttribute ("link"), 0);
        EXPECT_EQ (grid.getRow (0)->getIntAttribute ("racun"), 0);

        // Once the server takes it, the same editor saves the document once (the
        // new lot holds nothing yet, which the stock check reports).
        db.exec ("DROP TRIGGER refuse_postavka");
        EXPECT_FALSE (editor->saveAction());
        EXPECT_EQ (editor->getErrorMessage(), TRANS ("artiklov ni na zalogi"));
        EXPECT_EQ (text ("SELECT COUNT(*) FROM racun"), "1");
        EXPECT_EQ (text ("SELECT COUNT(*) FROM postavka WHERE racun=" + std::to_string (editor->getId())), "2");
    }

    TEST_F (Saving, aStoredDocumentChangedOnAnotherWorkstationIsNotOverwritten)
    {
        const struct
        {
            const char* name;
            int status;            // of the document the editor opens
            const char* meanwhile; // the other workstation's change
            bool saved;
            const char* message;    // the start of the error text
            const char* afterwards; // status:placanavrednost:seznamplacil:narocilnica of the row, "" for none
            const char* kolicina;   // of the stored line afterwards, "" for none
        } cases[] = {
            {"deleted", 10, "DELETE FROM postavka WHERE racun=ID;DELETE FROM racun WHERE id=ID", false,
             "Napaka pri shranjevanju racuna", "", ""},
            {"issued", 10, "UPDATE racun SET status=30 WHERE id=ID", false, "Racun je bil medtem spremenjen",
             "30:0:NULL:", "2"},
            {"paid during a correction", 50,
             "UPDATE racun SET placanavrednost=30, seznamplacil=' 20 / 10', datumplacila='2025-03-04' WHERE id=ID",
             true, nullptr, "50:30: 20 / 10:N-9", "3"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM postavka");
            db.exec ("DELETE FROM racun");
            // The paid amount and order number are set, but seznamplacil is left out, which is why
            // the issued case expects NULL in that column.
            const int id = addDocument (0, 3, c.status, currentYear(), ", placanavrednost, narocilnica", ", 0, ''");
            const int line = addLine (id, "2", "5");
            auto editor = openEditor (id, 14);
            editor->setEditInsert (true); // as the correction command does
            edit (editor->narocilnicaValue, "N-9");
            auto* row = editor->grid().getRow (0);
            row->setAttribute ("Kolicina", "3");
            // Marks the stored line as changed, so that the save has something to write for it.
            // After a refused save the mark must still be there, or a retry would skip the line.
            SQLtoXml::setModified (row);

            // Splits at each semicolon and replaces every capital ID, so id=ID becomes id=7 for
            // document 7. The statements in the table must not use either for anything else.
            for (auto& statement : juce::StringArray::fromTokens (c.meanwhile, ";", ""))
                db.exec (statement.replace ("ID", juce::String (id)).toStdString());

            EXPECT_EQ (editor->saveAction(), c.saved);
            if (c.message != nullptr)
            {
                EXPECT_TRUE (editor->getErrorMessage().startsWith (TRANS (c.message))) << editor->getErrorMessage();
            }
            // In the paid case both sides survive: the payment entered elsewhere stays, and N-9
            // and quantity 3 come from the editor. In the issued case nothing of the editor's
            // arrives, and the line keeps its 2.
            EXPECT_EQ (text ("SELECT status, placanavrednost, seznamplacil, narocilnica FROM racun WHERE id="
                             + std::to_string (id)),
                       c.afterwards);
            EXPECT_EQ (text ("SELECT kolicina FROM postavka WHERE id=" + std::to_string (line)), c.kolicina);
            if (!c.saved)
            {
                EXPECT_EQ (flags (editor->grid()), "m") << "the line is still to be saved";
            }
        }
    }

    TEST_F (Saving, insideTheCallersLockedSectionTheSaveIsPartOfIt)
    {
        // The accepted pass has to come first: its single document is what the counts of 1 find
        // again after the refused pass.
        for (bool refused : {false, true})
        {
            SCOPED_TRACE (refused ? "refused" : "accepted");
            auto editor = openEditor (0, 0);
            auto& grid = editor->grid();
            ASSERT_TRUE (grid.insertAction (5, "STOR", "Prevoz"));
            if (refused)
                refuse ("postavka");

            TableLocks tables;
            // The caller locks the tables the save itself asks for, since the save runs inside
            // this section.
            Racun::addSaveLockTables (tables);
            LockedSection section (grid, tables);
            ASSERT_TRUE (section.isLocked());
            EXPECT_EQ (editor->saveAction(), !refused);
            EXPECT_TRUE (grid.isInLockedSection()) << "the caller's section is the caller's to end";
            EXPECT_EQ (section.commit(), !refused) << "a failed save must fail the caller's section";

            // Only the accepted document was stored, head and line.
            EXPECT_EQ (text ("SELECT COUNT(*) FROM racun"), "1");
            EXPECT_EQ (text ("SELECT COUNT(*) FROM postavka"), "1");
            db.exec ("DROP TRIGGER IF EXISTS refuse_postavka");
        }
    }

    TEST_F (Saving, aSaveIsStoredWholeOrNotAtAll)
    {
        TableLocks locks;
        Racun::addSaveLockTables (locks);

        std::unique_ptr<SavingEditor> editor;
        PostingRollback::check (
            db, {"new document with a service and an article line", PostingRollback::written (locks),
                 [&]
                 {
                     editor = openEditor (0, 0);
                     ASSERT_TRUE (editor->grid().insertAction (5, "STOR", "Prevoz"));
                     addArticleLine (*editor, lot (12, 501, 1, 2), "3");
                 },
                 [&]
                 {
                     // Clears the text of an earlier attempt, so that a failure returned here
                     // carries the message of this save.
                     editor->setErrorMessage ({});
                     return editor->saveAction() ? juce::Result::ok() : juce::Result::fail (editor->getErrorMessage());
                 }});
        EXPECT_EQ (text ("SELECT COUNT(*) FROM postavka WHERE racun=" + std::to_string (editor->getId())), "2");
    }
} // namespace
