/*
 * Runs a transfer note from its journal row to the moved stock and back again. Issuing takes each
 * live line's quantity out of its lot and puts it into a lot of the receiving warehouse, under a
 * journal row whose id the fixture keeps for the return. Both directions run in a locked section
 * with the editor's locks, and the tests look at the lots and movements after its commit. Refused
 * notes have to leave the stock as it was.
 */
#include "tests/cellar/CellarFixture.h"
#include "data/session/LockedSection.h"
#include "tests/invoices/DocumentWindow.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "tests/support/TestDocument.h"

namespace
{
    /** A transfer note's issue and return as the document editor runs them: on
        the grid's own data object, under the editor's locks. */
    class TransferNoteTest : public CellarTest
    {
    protected:
        TransferNoteTest()
        {
            // The two article ids are ready here although they are declared further down, because
            // member initialisers run before the constructor's body. Lots 12 and 13 differ in
            // kosovnica, 0 and 2, which decides the lot that receives the goods.
            db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES (12, 1, "
                     + std::to_string (article) + ", 0, 20), (13, 1, " + std::to_string (kitArticle) + ", 2, 10)");
            TestDocument (db).id (40).tip (6).status (10).insert();
        }

        void addLine (int tip, int artikel, int link, double kolicina)
        {
            TestDocument::Line (db, 40)
                .tip (tip)
                .artikel (artikel)
                .link (link)
                .ident ("i")
                .opis ("o")
                .kolicina (std::to_string (kolicina))
                .cena ("1")
                .popust (0)
                .insert();
        }

        /** The lists the editor locks with: the journal's, the article movements',
            "artikel", and the names the line query uses for the reload. */
        static TableLocks editorLocks()
        {
            TableLocks tables;
            Glavna::addLockTables (tables);
            ItemTransfer::addLockTables (tables);
            tables.addWriteLock ("artikel");
            // MySQL's LOCK TABLES wants a lock for each alias a query uses, and a table joined
            // several times needs one for each join, hence h1 to h4. An alias added to the line
            // query has to be added here too.
            for (auto* name : {"postavka AS p", "artikel AS a", "ddv AS d", "racun AS r", "hramba AS h1",
                               "hramba AS h2", "hramba AS h3", "hramba AS h4", "zaloga AS z"})
                tables.addWriteLock (name);
            return tables;
        }

        /** Posts the note's journal row and moves its stock; the commit's verdict
            goes to stored. */
        juce::Result issue (PregledBazePostavkaPrenos& grid, bool& stored)
        {
            LockedSection section (grid, editorLocks());
            EXPECT_TRUE (section.isLocked());
            Glavna journal;
            // Kept in the fixture because giveBack() has to name the same journal row.
            posting = journal.vknjizi (&grid, DateTime ("2025-06-01"), 17, "");
            // Stock moves only under an existing journal row, so an id of 0 or less ends as a
            // failure without touching the lots.
            const auto moved = posting > 0 ? grid.razknjiziZaloge (posting) : juce::Result::fail ("no journal row");
            // The commit runs after a failed move as well; stored then tells whether the section
            // kept anything.
            stored = section.commit();
            return moved;
        }

        juce::Result giveBack (PregledBazePostavkaPrenos& grid, bool& stored)
        {
            LockedSection section (grid, editorLocks());
            EXPECT_TRUE (section.isLocked());
            const auto returned = grid.vrniZaloge (posting);
            stored = section.commit();
            return returned;
        }

        std::string lots() { return text ("SELECT id, skladisce, kosovnica, stevilo, active FROM hramba ORDER BY id"); }
        std::string movements() { return text ("SELECT hramba, smer, kolicina FROM prenos ORDER BY id"); }

        const int article = addArticle (3, 1);
        const int kitArticle = addArticle (2, 1);
        int posting = 0;
        bool stored = false;
    };

    TEST_F (TransferNoteTest, issueMovesTheLinesIntoTheReceivingWarehouseAndReturnUndoesIt)
    {
        addLine (3, article, 12, 5);
        addLine (3, article, 12, 3); // deleted in the grid below
        addLine (5, 1, 0, 1);        // a free line moves nothing
        DocumentWindow note (40);
        PregledBazePostavkaPrenos grid (&note, 40);
        ASSERT_EQ (grid.getNumRows(), 3);
        // The row stays in the grid and is only marked, so getNumPostavk() counts 2 of 3 rows and
        // the note moves 5 pieces, not 8.
        SQLtoXml::setDeleted (grid.getRow (1), true);
        EXPECT_EQ (grid.getNumPostavk(), 2);
        for (int id : {12, 13, 14, 15})
            EXPECT_FALSE (grid.getTable().getHeader().isColumnVisible (id));

        // Has to be set before issuing, since a receiving warehouse of 0 is refused.
        grid.setSkladisceprejemnika (3);
        EXPECT_TRUE (issue (grid, stored));
        EXPECT_TRUE (stored);
        // Warehouse 3 had no lot before, so the single one found there was made by the issue.
        const int received = std::stoi (db.value ("SELECT id FROM hramba WHERE skladisce=3"));
        const auto r = std::to_string (received);
        EXPECT_EQ (lots(), "12:1:0:15:1 13:1:2:10:1 " + r + ":3:0:5:1");
        EXPECT_EQ (text ("SELECT pozx, pozy FROM hramba WHERE id=" + r), "0:0"); // the warehouse was empty
        // A line leaves two movements, first out of its own lot (smer 2) and then into the
        // receiving one (smer 1).
        EXPECT_EQ (movements(), "12:2:5 " + r + ":1:5");
        EXPECT_EQ (text ("SELECT DISTINCT glavna FROM prenos"), std::to_string (posting));

        EXPECT_TRUE (giveBack (grid, stored));
        EXPECT_TRUE (stored);
        // The return takes the movements away but not the lot that the issue made, which stays
        // empty and active.
        EXPECT_EQ (lots(), "12:1:0:20:1 13:1:2:10:1 " + r + ":3:0:0:1");
        EXPECT_EQ (movements(), "");
        // The lines were reloaded: the deleted flag is gone and the stock is fresh.
        EXPECT_EQ (grid.getNumPostavk(), 3);
        EXPECT_EQ (grid.getRow (0)->getStringAttribute ("zaloga"), "20");
    }

    TEST_F (TransferNoteTest, linesOnOneLotAndKitLotsAreReturnedOnce)
    {
        // Both lots hold the same article in the same warehouse and differ in kosovnica. The
        // pieces from lot 13 have to join the one with kosovnica 2.
        const int plain = addLot (3, kitArticle, 1, 0);
        const int kit = addLot (3, kitArticle, 1, 2, 110, 0);
        addLine (3, article, 12, 5);
        addLine (3, article, 12, 2);
        addLine (2, kitArticle, 13, 4);
        PregledBazePostavkaPrenos grid (nullptr, 40);
        grid.setSkladisceprejemnika (3);

        ASSERT_TRUE (issue (grid, stored));
        ASSERT_TRUE (stored);
        // Lot 12 gives 5 and 2 of its 20 and keeps 13, lot 13 gives 4 of 10 and keeps 6, and the
        // kit lot grows from 1 to 5. The plain lot must still hold 1.
        const auto plainAfter = text ("SELECT stevilo FROM hramba WHERE id=" + std::to_string (plain));
        EXPECT_EQ (text ("SELECT stevilo FROM hramba WHERE id IN (12, 13, " + std::to_string (kit) + ") ORDER BY id"),
                   "13 6 5");
        EXPECT_EQ (plainAfter, "1");

        ASSERT_TRUE (giveBack (grid, stored));
        EXPECT_TRUE (stored);
        // Two lines share lot 12, so 7 pieces go back once; adding the sum for each line would
        // give 27 instead of 20.
        EXPECT_EQ (text ("SELECT stevilo FROM hramba WHERE id IN (12, 13, " + std::to_string (plain) + ", "
                         + std::to_string (kit) + ") ORDER BY id"),
                   "20 10 1 1");
        EXPECT_EQ (movements(), "");
    }

    TEST_F (TransferNoteTest, refusedNotesMoveNothing)
    {
        const int vessel = addVessel ("S1");
        addLine (3, article, 12, 5);

        struct Case
        {
            const char* name;
            int warehouse;
            bool wineLine;
        };
        // The order matters: the wine line added by the second case stays in the document and
        // would give the first one another reason to fail.
        for (auto c : {Case{"no receiving warehouse", 0, false}, Case{"wine line", 3, true}})
        {
            SCOPED_TRACE (c.name);
            if (c.wineLine)
                addLine (4, addArticle (4, 1), vessel, 10);
            PregledBazePostavkaPrenos grid (nullptr, 40);
            grid.setSkladisceprejemnika (c.warehouse);
            LogCapture log;

            // Covers the lots and their movements as well as the wine stock and its movements,
            // since the second case brings in a wine line.
            const auto before = snapshot ({"hramba", "prenos", "zaloga", "pretok"});
            const auto issued = issue (grid, stored);
            EXPECT_TRUE (issued.failed());
            EXPECT_EQ (snapshot ({"hramba", "prenos", "zaloga", "pretok"}), before);
            // The return of such a note is refused too, and again without a change.
            EXPECT_TRUE (grid.vrniZaloge (posting).failed());
            EXPECT_EQ (snapshot ({"hramba", "prenos", "zaloga", "pretok"}), before);

            if (c.wineLine)
                EXPECT_EQ (issued.getErrorMessage(), TRANS ("Prenosnica vina ne prenasa"));
            else
                EXPECT_TRUE (log.contains ("ERROR: skladisce prejemnika ni doloceno:0"));
        }

        // Nothing live to return: true at once, even without a receiving warehouse.
        db.exec ("DELETE FROM postavka");
        // This grid has no lines and no warehouse set, so a success shows that the lack of lines
        // is noticed before the warehouse is looked at.
        PregledBazePostavkaPrenos empty (nullptr, 40);
        LogCapture log;
        EXPECT_TRUE (empty.vrniZaloge (posting).wasOk());
        EXPECT_TRUE (log.contains ("INFO: in artiklov za vrnit"));
    }

    TEST_F (TransferNoteTest, aNoteWhoseSecondLineFailsIsNotStoredAtAll)
    {
        // By the time lot 12 fails, the kit line has already moved 4 pieces out of lot 13.
        // Unchanged tables therefore show that finished work was taken back, not that nothing was
        // tried.
        addLine (3, article, 12, 5);
        addLine (3, article, 12, 2);
        addLine (2, kitArticle, 13, 4);

        struct Case
        {
            const char* name;
            bool refusedByTheServer; // else: lot 12 holds too little for the second line
        };
        // Lines go last to first: the kit line, then the second line on lot 12.
        for (auto c : {Case{"movement row refused", true}, Case{"lot short of stock", false}})
        {
            SCOPED_TRACE (c.name);
            if (c.refusedByTheServer)
                refuse ("prenos", "INSERT", "NEW.hramba=12");
            else
                db.exec ("UPDATE hramba SET stevilo=1 WHERE id=12");
            // Read after the lot was cut, so the comparison expects 1 piece in the second case and
            // not 20.
            const auto before = stockTables();

            PregledBazePostavkaPrenos grid (nullptr, 40);
            grid.setSkladisceprejemnika (3);
            EXPECT_FALSE (issue (grid, stored));
            EXPECT_FALSE (stored);
            EXPECT_EQ (stockTables(), before);
            allow ("prenos");
            // Together with allow() this removes what the case set up, so that the next one fails
            // only for its own reason.
            db.exec ("UPDATE hramba SET stevilo=20 WHERE id=12");
        }
    }
} // namespace
