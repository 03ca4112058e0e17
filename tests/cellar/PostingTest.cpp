/*
 * Runs a complete cellar posting under the table locks of postingLocks() and checks the result in
 * the database. One test shows that the lock list is enough and that another reader waits until
 * the commit. The other makes the server refuse one step at a time and expects the stock tables to
 * be as they were before. Both open a LockedSection first, then post on the same connection, then
 * commit.
 */
#include "CellarFixture.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "cellar/WineTransfer.h"
#include "data/session/SQLtoXml.h"

#include <future>

namespace
{
    class PostingTest : public CellarTest
    {
    protected:
        /** A journal row, both wines from one vessel to the other with a loss row,
            and an article into a warehouse where it has no lot. */
        bool post (SQLtoXml& data)
        {
            // An id below 1 means that the journal row was not written, and no movement may be
            // made without it.
            Glavna journal;
            const int id = journal.vknjizi (&data, DateTime ("2025-05-02"), 9, "pretok");
            if (id < 1)
                return false;
            WineTransfer wine (id, &data);
            ItemTransfer items (id, &data);
            // The chain stops at the first step that fails, so the order decides what has already
            // been written when a later one is refused. Direction 2 takes wine out and 1 brings it
            // in; 60 out and 59.5 in leave the 0.50 of the loss row.
            return wine.transfer (2, from, 60, wine1, 0) && wine.transfer (1, to, 59.5, wine1, 0)
                   && data.sqlQueryNA ("INSERT INTO kalo (glavna, vino, volumen) VALUES (" + std::to_string (id) + ", "
                                       + std::to_string (wine1) + ", 0.50)")
                   && wine.transfer (2, from, 20, wine2, 0) && wine.transfer (1, to, 20, wine2, 0)
                   && items.transfer (1, 2, 5, article, 0);
        }

        // These initialisers write to the database and run anew for each test, as GoogleTest
        // constructs a fresh fixture object every time.
        const int from = addVessel ("A1");
        const int to = addVessel ("A2");
        const int wine1 = addWine();
        const int wine2 = addWine();
        const int article = addArticle (2, 0);
    };

    TEST_F (PostingTest, theLockListsCoverAWholePostingAndOthersWaitForIt)
    {
        setStock (from, wine1, "100");
        setStock (from, wine2, "20");
        addLot (2, addArticle (3, 1), 1, 0, 0, 0); // so the new lot has a place to find
        LogCapture log;

        SQLtoXml data;
        LockedSection section (data, postingLocks());
        ASSERT_TRUE (section.isLocked());
        ASSERT_TRUE (post (data));

        // Another workstation reading the stock waits for the posting's unlock.
        auto reader =
            std::async (std::launch::async, [this] { return text ("SELECT volumen FROM zaloga ORDER BY id"); });
        // A timeout is the expected result: after half a second the reader is still held up by the
        // lock.
        EXPECT_EQ (reader.wait_for (std::chrono::milliseconds (500)), std::future_status::timeout);

        // The commit must come before reader.get(), which would otherwise wait for a lock that
        // this thread still holds.
        EXPECT_TRUE (section.commit());
        // Wine 1 keeps 100 - 60 = 40 in the first vessel and has 59.5 in the second. Wine 2 moved
        // completely, so its 20 appears once and the emptied vessel has no row.
        EXPECT_EQ (reader.get(), "40 59.5 20");
        // The server uses these words when a statement touches a table outside the lock list, so a
        // table missing from the list is found here.
        EXPECT_FALSE (log.contains ("was not locked")) << log.getText();
        EXPECT_FALSE (log.contains ("SQL error"));

        EXPECT_EQ (text ("SELECT smer, volumen FROM pretok ORDER BY id"), "2:60 1:59.5 2:20 1:20");
        EXPECT_EQ (text ("SELECT stevilo, pozx, pozy, active FROM hramba WHERE artikel=" + std::to_string (article)),
                   "5:110:0:1");
        EXPECT_EQ (db.value ("SELECT active FROM artikel WHERE id=" + std::to_string (article)), "1");
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM prenos"), "1");
    }

    TEST_F (PostingTest, aStepTheServerRefusesLeavesNothingOfThePosting)
    {
        struct Case
        {
            const char* name;
            const char* table;
            const char* event;
            std::string condition;
        };
        // The third statement of the posting (journal row, one wine movement, then
        // this one), and later steps of each kind.
        const Case cases[] = {
            {"stock row of the inflow", "zaloga", "INSERT", "1"},
            {"second wine's movement row", "pretok", "INSERT", "NEW.vino=" + std::to_string (wine2)},
            {"loss row", "kalo", "INSERT", "1"},
            {"new lot", "hramba", "INSERT", "1"},
            {"article movement row", "prenos", "INSERT", "1"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            setStock (from, wine1, "100");
            setStock (from, wine2, "20");
            // The condition "1" refuses every such insert. The one on NEW.vino lets the first
            // wine's movements through and stops at the second's, when part of the posting has
            // already been written.
            refuse (c.table, c.event, c.condition);
            const auto before = stockTables(); // this workstation has no host row yet

            SQLtoXml data;
            LockedSection section (data, postingLocks());
            ASSERT_TRUE (section.isLocked());
            EXPECT_FALSE (post (data));
            // After a failed step the commit must report failure too, and the comparison below
            // shows that the earlier steps were undone.
            EXPECT_FALSE (section.commit());
            EXPECT_EQ (stockTables(), before);
            EXPECT_EQ (db.value ("SELECT COUNT(*) FROM kalo"), "0");
            // Lifts the refusal, so that the next case fails at its own step and not at this one.
            allow (c.table);
        }
    }
} // namespace
