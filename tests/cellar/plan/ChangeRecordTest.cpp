/*
 * Checks what PosodaStore::prenosPosode writes when a vessel or its typing changes: a journal row,
 * a change row, a typing row and the vessel's pointer to that typing. The three tests cover which
 * rows each kind of change produces, the call inside a section the caller has already locked, and
 * a refusal at each of the four tables. The fixture turns every table into a short text, so a
 * whole state can be compared at once.
 */
#include "PlanFixture.h"

#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "data/session/LockedSection.h"
#include "tests/support/LogCapture.h"
#include "cellar/plan/PosodaStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
    // Rows with glavna above 1 or a typing id above typed come from the test itself; everything at
    // or below these ids belongs to the setup and is never deleted.
    class ChangeRecord : public ::testing::Test
    {
    protected:
        ChangeRecord()
        {
            typed = data.addTyping (data.merlot, 2020, 3);
            // The price is deliberately off the hundredth, for the case that compares 10.004 with
            // 10.001.
            data.db.exec ("UPDATE posoda SET cena=10.004 WHERE id=" + std::to_string (vessel));
        }

        /** The journal rows after the seed's: "opravilo:opomba" each. */
        std::string journal() { return data.text ("SELECT opravilo, opomba FROM glavna WHERE id>1 ORDER BY id"); }

        /** The change rows: "glavna:posoda:klet:smer:oznaka:volumen:cena:tip" each, a new journal row as "J". */
        std::string changes()
        {
            // The newest journal row is shown as "J" because its id varies from case to case. Row
            // 1 keeps its number, so a change posted under the caller's journal row can be told
            // from one with its own.
            return data.text (
                "SELECT IF(glavna>1 AND glavna=(SELECT MAX(id) FROM glavna),'J',glavna), posoda, klet, smer, oznaka,"
                " volumen, cena, tip FROM prenosposode ORDER BY id");
        }

        /** The typing rows after the fixture's: "glavna:sorta:letnik:posoda:kvaliteta" each. */
        std::string typings()
        {
            return data.text (
                "SELECT IF(glavna>1 AND glavna=(SELECT MAX(id) FROM glavna),'J',glavna), sorta, letnik, posoda,"
                " kvaliteta FROM tipizacija WHERE id>"
                + std::to_string (typed) + " ORDER BY id");
        }

        int vesselTyping()
        {
            return std::stoi (data.db.value ("SELECT tipizacija FROM posoda WHERE id=" + std::to_string (vessel)));
        }

        // Puts the rows and the vessels' label and volume into one text, to prove that a failed
        // change left none of them altered.
        std::string everything()
        {
            return journal() + "|" + changes() + "|" + typings() + "|" + std::to_string (vesselTyping()) + "|"
                   + data.text ("SELECT oznaka, volumen FROM posoda");
        }

        // Must stay declared before vessel, whose initializer already uses it.
        PlanData data;
        const int vessel = data.addVessel ("B1");
        int typed = 0;
    };

    TEST_F (ChangeRecord, aChangeOfTheVesselOrItsTypingIsJournalledAsItsKind)
    {
        const auto v = std::to_string (vessel);
        struct Case
        {
            const char* name;
            std::function<void (posoda& old, posoda& nova)> change;
            int glavna; // -1: the change posts its own journal row
            std::string journal, changes, typings;
            bool newTyping; // the vessel points to the new typing row
        };
        // Kind 18 is a change of the vessel, alone or together with its typing, and 34 a change of
        // the typing only. In the change row smer is 2 for a deletion, 1 for a move to another
        // cellar and 0 for a change in place. The prices 10.004 and 10.001 are both 10.00 to the
        // hundredth, so they count as equal, while 1234.567 is stored as 1234.57 and the label
        // without its outer spaces.
        const Case cases[] = {
            {"equal", [] (posoda&, posoda&) {}, -1, "", "", "", false},
            {"price 10.004 to 10.001", [] (posoda&, posoda& n) { n.cena = 10.001; }, -1, "", "", "", false},
            {"deleted", [] (posoda&, posoda& n) { n.active = false; }, -1, "18:note", "J:" + v + ":1:2:B1:1000:0:2", "",
             false},
            {"moved to another cellar", [] (posoda&, posoda& n) { n.klet.id = 2; }, -1, "18:note",
             "J:" + v + ":2:1:B1:1000:0:2", "", false},
            {"changed in place", [] (posoda&, posoda& n) { n.oznaka = "  B1 nov ", n.volumen = 1234.567, n.tip = 5; },
             -1, "18:note", "J:" + v + ":1:0:B1 nov:1234.57:0:5", "", false},
            {"typing only",
             [&] (posoda&, posoda& n)
             {
                 // An id of -1 marks a typing that has no row yet; the call stores one and fills
                 // in its id.
                 n.tipizacija.id = -1;
                 n.tipizacija.sorta.id = data.merlot;
                 n.tipizacija.letnik = 2020;
                 n.tipizacija.kvalitetaid = 3;
             },
             -1, "34:note", "", "J:" + std::to_string (data.merlot) + ":2020:" + v + ":3", true},
            {"vessel and typing",
             [&] (posoda&, posoda& n)
             {
                 // Both parts change at once, and the change row and the typing row share a single
                 // journal row of kind 18.
                 n.volumen = 900;
                 n.tipizacija.id = -1;
                 n.tipizacija.sorta.id = data.rebula;
                 n.tipizacija.letnik = 2021;
                 n.tipizacija.kvalitetaid = 2;
             },
             -1, "18:note", "J:" + v + ":1:0:B1:900:0:2", "J:" + std::to_string (data.rebula) + ":2021:" + v + ":2",
             true},
            {"typed back to no typing",
             [&] (posoda& o, posoda& n)
             {
                 // The new id 1 means no typing and outweighs the merlot, 2020 and 3 still in the
                 // record: the row stored has variety 1, vintage 0 and quality 2. The vessel then
                 // points to this new row, not to row 1.
                 o.tipizacija.id = typed;
                 n.tipizacija.id = 1;
                 n.tipizacija.sorta.id = data.merlot;
                 n.tipizacija.letnik = 2020;
                 n.tipizacija.kvalitetaid = 3;
             },
             -1, "34:note", "", "J:1:0:" + v + ":2", true},
            {"under the caller's journal row", [] (posoda&, posoda& n) { n.volumen = 700; }, 1, "",
             "1:" + v + ":1:0:B1:700:0:2", "", false},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Rows that refer to others go first: the change rows before the journal, and the
            // vessel is set back to typing 1 before its typing is deleted. Label and volume need
            // no reset, because the call records their change without storing them in posoda.
            data.db.exec ("DELETE FROM prenosposode");
            data.db.exec ("UPDATE posoda SET tipizacija=1 WHERE id=" + v);
            data.db.exec ("DELETE FROM tipizacija WHERE id>" + std::to_string (typed));
            data.db.exec ("DELETE FROM glavna WHERE id>1");

            auto old = data.read (vessel);
            auto nova = old;
            c.change (old, nova);

            LogCapture log;
            // No connection is handed over here, so the call cannot rely on a section of the
            // caller's.
            EXPECT_TRUE (PosodaStore::prenosPosode (nullptr, old, nova, "note", c.glavna).wasOk());
            EXPECT_EQ (journal(), c.journal);
            EXPECT_EQ (changes(), c.changes);
            EXPECT_EQ (typings(), c.typings);
            if (c.journal.empty() && c.changes.empty())
            {
                // Writing nothing is not enough: the log has to show that the call recognised the
                // records as equal.
                EXPECT_TRUE (log.contains ("Exiting - no changes observed"));
            }

            if (c.newTyping)
            {
                const int stored = vesselTyping();
                EXPECT_GT (stored, typed);
                EXPECT_EQ (nova.tipizacija.id, stored) << "the record takes the new typing's id";
                EXPECT_EQ (nova.tipizacija.posoda, vessel);
            }
            else
            {
                EXPECT_EQ (vesselTyping(), 1);
            }
        }
    }

    TEST_F (ChangeRecord, insideTheCallersSectionItWritesThereAndLocksNothing)
    {
        for (bool callerFails : {false, true})
        {
            SCOPED_TRACE (callerFails ? "the caller's posting fails after it" : "the caller commits");
            data.db.exec ("DELETE FROM prenosposode");
            // The label is reset too, because the round that commits leaves B1x behind.
            data.db.exec ("UPDATE posoda SET oznaka='B1', tipizacija=1");
            data.db.exec ("DELETE FROM tipizacija WHERE id>" + std::to_string (typed));
            data.db.exec ("DELETE FROM glavna WHERE id>1");
            const auto before = everything();

            // Read before the lock: the test's reads run on connections of their own.
            const auto old = data.read (vessel);
            auto nova = old;
            nova.oznaka = "B1x";
            nova.tipizacija.id = -1;
            nova.tipizacija.sorta.id = data.merlot;
            nova.tipizacija.letnik = 2019;
            nova.tipizacija.kvalitetaid = 1;

            SQLtoXml posting;
            TableLocks tables;
            // The section has to lock the tables of both lists up front: under a table lock a
            // connection can use only the tables it has locked, and prenosPosode runs on this same
            // connection.
            WineTransfer::addLockTables (tables);
            Glavna::addLockTables (tables);
            LogCapture log;
            LockedSection section (posting, tables);
            ASSERT_TRUE (section.isLocked());
            // The caller stores the vessel's new label itself; prenosPosode adds the record of the
            // change and the typing.
            ASSERT_TRUE (posting.sqlQueryNA ("UPDATE posoda SET oznaka='B1x' WHERE id=" + std::to_string (vessel)));
            EXPECT_TRUE (PosodaStore::prenosPosode (&posting, old, nova, "", -1).wasOk());
            EXPECT_EQ (log.count ("locking tables"), 1) << "a second lock would have committed the section";

            if (callerFails)
            {
                // The id is already taken, so the insert fails on the duplicate key. That failed
                // statement must make the later commit return false and undo the rows prenosPosode
                // had written successfully.
                EXPECT_FALSE (posting.sqlQueryNA ("INSERT INTO posoda (id) VALUES (" + std::to_string (vessel) + ")"));
            }
            EXPECT_EQ (section.commit(), !callerFails);

            if (callerFails)
            {
                EXPECT_EQ (everything(), before) << "nothing of the section was committed";
            }
            else
            {
                EXPECT_EQ (journal(), "18:");
                EXPECT_EQ (changes(), "J:" + std::to_string (vessel) + ":1:0:B1x:1000:0:2");
                EXPECT_EQ (typings(), "J:" + std::to_string (data.merlot) + ":2019:" + std::to_string (vessel) + ":1");
                // The id put into nova inside the section is the one that was committed.
                EXPECT_EQ (vesselTyping(), nova.tipizacija.id);
            }
        }
    }

    TEST_F (ChangeRecord, aChangeIsStoredWholeOrNotAtAllAndTheOwnerIsTold)
    {
        struct Case
        {
            const char* name;
            const char* table;
            const char* event;
            const char* error;
        };
        // One statement is refused per case, one for each table the change writes to, and each has
        // a message of its own.
        const Case cases[] = {
            {"journal refused", "glavna", "INSERT", "Prenosposode problem shranjevanje v glavno"},
            {"change row refused", "prenosposode", "INSERT", "Tipizacija problem shranjevanje v prenosposode"},
            {"typing refused", "tipizacija", "INSERT", "Tipizacija problem shranjevanje v tipizacija"},
            {"vessel refused", "posoda", "UPDATE", "Tipizacija problem shranjevanje v posoda"},
        };

        for (bool inCallersSection : {false, true})
        {
            for (auto& c : cases)
            {
                SCOPED_TRACE (std::string (c.name) + (inCallersSection ? ", in the caller's section" : ""));
                const auto before = everything();
                data.refuse (c.table, c.event);

                auto old = data.read (vessel);
                auto nova = old;
                // Volume and typing both change, so that the call needs all four tables and each
                // trigger is bound to be hit.
                nova.volumen = 800;
                nova.tipizacija.id = -1;
                nova.tipizacija.sorta.id = data.rebula;
                nova.tipizacija.letnik = 2024;
                nova.tipizacija.kvalitetaid = 2;
                const auto given = nova;

                SQLtoXml posting;
                // Declared after the connection, so it is destroyed before it. It stays empty in
                // the first round, where prenosPosode gets a connection without a lock and has to
                // keep the change whole by itself.
                std::optional<LockedSection> section;
                if (inCallersSection)
                {
                    TableLocks tables;
                    WineTransfer::addLockTables (tables);
                    Glavna::addLockTables (tables);
                    section.emplace (posting, tables);
                    ASSERT_TRUE (section->isLocked());
                }

                const auto recorded = PosodaStore::prenosPosode (&posting, old, nova, "", -1);
                EXPECT_FALSE (recorded.wasOk());
                if (section)
                {
                    // The caller need not look at the result to be protected: the refused
                    // statement alone makes its commit fail.
                    EXPECT_FALSE (section->commit()) << "the caller's section must not commit a half change";
                }

                // Dropped before the next case, whose own refusal would otherwise be masked by
                // this one. The name follows the pattern refuse_table_event.
                data.db.exec (std::string ("DROP TRIGGER refuse_") + c.table + "_" + c.event);
                EXPECT_EQ (everything(), before);
                EXPECT_EQ (recorded.getErrorMessage(), TRANS (c.error));
                // The id must still be -1; an id from the undone insert would point to a typing
                // row that does not exist.
                EXPECT_EQ (nova.tipizacija.id, given.tipizacija.id) << "the record is left as given";
            }
        }
    }
} // namespace
