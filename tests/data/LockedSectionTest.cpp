/*
 * Checks that a posting under table locks is stored whole or not at all. A LockedSection opened on
 * an SQLtoXml object locks the listed tables, the object's statements then run inside it, and a
 * section that ends without commit() is rolled back. A section opened while another holds the same
 * object joins it and leaves the storing to the outer one. The results are counted through the
 * fixture's own db object, and the listeners and the log show what the rest of the program would
 * have been told.
 */
#include "data/session/ListEdits.h"
#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

struct LockedSectionTest : ::testing::Test
{
    LockedSectionTest()
    {
        // Both tables are InnoDB because a rollback undoes nothing in an engine without
        // transactions.
        db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, naziv VARCHAR(10)) ENGINE=InnoDB");
        db.exec ("CREATE TABLE u (id INT PRIMARY KEY) ENGINE=InnoDB");
    }

    // Reads through db, not through the object under test. Call it once the section has ended: a
    // WRITE lock keeps other connections out of the table.
    std::string count() { return db.value ("SELECT COUNT(*) FROM t"); }

    // Built before the constructor body runs, so the database is there when the tables are
    // created.
    TestDatabase db{TestDatabase::Contents::empty};
    LogCapture log;
};

namespace
{
    /** A row of t, flagged new, in a result read from t. */
    juce::XmlElement* addPendingRow (SQLtoXml& data)
    {
        // Gives data a current result to append to. The pointer returned below belongs to that
        // result, so a later sqlQuery on data would invalidate it.
        data.sqlQuery ("SELECT * FROM t");
        auto* row = data.appendRow (MySQLtoXml::createRow());
        row->setAttribute ("id", "auto");
        row->setAttribute ("naziv", "x");
        MySQLtoXml::setInserted (row);
        return row;
    }

    /** The tables whose stored rows were announced, and whether one came
        while its section still held the tables. */
    struct Announcements : ListEdits::Listener
    {
        // The listener is registered for exactly as long as it lives, so announcements are counted
        // within one scope. The watched object must outlive it.
        explicit Announcements (const SQLtoXml& watched) : data (watched) { ListEdits::addListener (this); }
        ~Announcements() override { ListEdits::removeListener (this); }

        void listEdited (const juce::String& table) override
        {
            tables.add (table);
            // Once true it stays true, so a later announcement made after the commit cannot hide
            // an early one.
            beforeCommit = beforeCommit || data.isInLockedSection();
        }

        const SQLtoXml& data;
        juce::StringArray tables;
        bool beforeCommit = false;
    };
} // namespace

// Each case gets a fresh object with one pending row and ends its section in a different way; the
// checks after the run are shared.
TEST_F (LockedSectionTest, storesOnlyWhatItCommits)
{
    struct Case
    {
        const char* name;
        std::function<bool (SQLtoXml&)> run; // returns what the posting reported
        // Expected both as the value run returns and as the presence of the row in t.
        bool stored;
    };
    const Case cases[] = {
        {"committed",
         [] (SQLtoXml& data)
         {
             LockedSection section (data, {"t"});
             return section.isLocked() && data.saveInserted ("id", false) == 1 && section.commit();
         },
         true},
        {"returned early between two statements",
         [] (SQLtoXml& data)
         {
             // Leaving the scope without commit() is what rolls back; the posting needs no cleanup
             // of its own on an early return.
             LockedSection section (data, {"t"});
             data.saveInserted ("id", false);
             return false;
         },
         false},
        {"thrown out between two statements",
         [] (SQLtoXml& data)
         {
             try
             {
                 // Declared inside the try block, so unwinding ends the section before the handler
                 // runs.
                 LockedSection section (data, {"t"});
                 data.saveInserted ("id", false);
                 throw std::runtime_error ("refused");
             }
             catch (const std::runtime_error&)
             {
             }
             return false;
         },
         false},
        {"a statement refused",
         [] (SQLtoXml& data)
         {
             LockedSection section (data, {"t"});
             data.saveInserted ("id", false);
             // While tables are locked the server refuses any table outside the list. That refusal
             // ends the section, so the row already saved in t is lost with it and commit()
             // reports false.
             data.sqlQueryNA ("INSERT INTO u VALUES (1)"); // u is not locked
             EXPECT_FALSE (section.isLocked());
             return section.commit();
         },
         false},
        {"the lock refused",
         [] (SQLtoXml& data)
         {
             // LOCK TABLES takes all its tables or none, so t is not locked either. The save must
             // then answer -1: run without the lock, it would store the row at once.
             LockedSection section (data, TableLocks{"t"}.addWriteLock ("no_such_table"));
             EXPECT_FALSE (section.isLocked());
             EXPECT_EQ (data.saveInserted ("id", false), -1);
             return section.commit();
         },
         false},
        {"the commit refused",
         [] (SQLtoXml& data)
         {
             LockedSection section (data, {"t"});
             data.saveInserted ("id", false);
             // The watcher stands in for a commit that the server refuses. It is set on the class,
             // not on this section, so it has to be removed again or the retry below would be
             // refused too.
             LockedSection::watchCommitsForTesting ([] (SQLtoXml&) { return false; });
             const bool committed = section.commit();
             LockedSection::watchCommitsForTesting ({});
             return committed;
         },
         false},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Also removes the row that the retry of a failed case has stored.
        db.exec ("TRUNCATE t");
        log.clear();
        SQLtoXml data;
        auto* row = addPendingRow (data);

        {
            // The lists that show t read it again once, after the commit,
            // and not for rows that were not stored.
            const Announcements announced (data);
            EXPECT_EQ (c.run (data), c.stored);
            // Comparing the joined names catches repeats as well: two announcements would read "t
            // t".
            EXPECT_EQ (announced.tables.joinIntoString (" "), c.stored ? "t" : "");
            EXPECT_FALSE (announced.beforeCommit);
        }
        EXPECT_EQ (count(), c.stored ? "1" : "0");
        // The object must come out with no lock held and no table left on its list, whichever way
        // the section ended.
        EXPECT_FALSE (data.isInLockedSection());
        EXPECT_TRUE (data.getWriteLocks().isEmpty());
        if (!c.stored)
        {
            // Nothing looks stored, the log says why, and the same save goes through next time.
            EXPECT_TRUE (MySQLtoXml::isInserted (row));
            EXPECT_TRUE (log.contains ("rolled back") || log.contains ("could not be locked"));
            // The retry uses the same object and the same row. It finds the row because the failed
            // attempt left it flagged as new.
            LockedSection again (data, {"t"});
            ASSERT_EQ (data.saveInserted ("id", false), 1);
            ASSERT_TRUE (again.commit());
            EXPECT_EQ (count(), "1");
        }
    }
}

TEST_F (LockedSectionTest, commitsOnceAndLeavesTheObjectInAutocommit)
{
    SQLtoXml posting;
    // Both kinds of lock go out in one statement, since a second LOCK TABLES would release the
    // tables taken by the first.
    LockedSection section (posting, TableLocks().addReadLock ("u").addWriteLock ("t"));
    ASSERT_TRUE (section.isLocked());
    EXPECT_FALSE (section.isJoined());
    EXPECT_TRUE (log.contains ("LOCK TABLES u READ,t WRITE"));
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('a')"));
    ASSERT_TRUE (section.commit());
    EXPECT_FALSE (section.commit()) << "a section commits once";
    EXPECT_EQ (count(), "1");

    // Sent after the commit and with no section around it. The count through db reaches 2 only if
    // this insert commits by itself.
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('b')"));
    EXPECT_EQ (count(), "2");
}

TEST_F (LockedSectionTest, aJoinedSectionCommitsOnlyWithTheOuterOne)
{
    // The nested save commits, then the outer posting stops: nothing is stored.
    {
        SQLtoXml data;
        // The outer section takes every table the nested ones use. A LOCK TABLES sent halfway
        // would implicitly commit the open transaction and drop the locks held so far.
        LockedSection outer (data, {"t", "u"});
        {
            LockedSection nested (data, {"t"});
            EXPECT_TRUE (nested.isJoined());
            ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('nested')"));
            // True here means only that the nested part agrees; the row still depends on the outer
            // section, which is about to end without a commit.
            EXPECT_TRUE (nested.commit());
        }
        EXPECT_TRUE (outer.isLocked());
        ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO u VALUES (1)"));
    }
    EXPECT_EQ (count(), "0");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM u"), "0");

    // The nested save gives up: the outer one can no longer commit its half.
    {
        SQLtoXml data;
        LockedSection outer (data, {"t", "u"});
        ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO u VALUES (1)"));
        {
            // Ends without commit() after its insert has succeeded. Giving up is enough to spoil
            // the outer section; no statement has to fail.
            LockedSection nested (data, {"t"});
            ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('nested')"));
        }
        EXPECT_FALSE (outer.isLocked());
        EXPECT_FALSE (outer.commit());
    }
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM u"), "0");
    EXPECT_TRUE (log.contains ("the whole operation is rolled back"));

    // Both commit: stored once, by the outer commit.
    SQLtoXml data;
    LockedSection outer (data, {"t"});
    {
        LockedSection nested (data, {"t"});
        ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('nested')"));
        ASSERT_TRUE (nested.commit());
    }
    EXPECT_TRUE (data.isInLockedSection()) << "the nested commit left the lock alone";
    ASSERT_TRUE (outer.commit());
    EXPECT_EQ (count(), "1");
}

// The right to commit or roll back moves with the object, so a moved-from section can do neither.
TEST_F (LockedSectionTest, aMovedSectionIsEndedByItsNewOwnerOnly)
{
    SQLtoXml data, other;
    auto open = [] (SQLtoXml& on, const char* table)
    {
        // Returned by value: the local must not roll back the insert of row 7 when the lambda
        // ends.
        LockedSection section (on, {table});
        on.sqlQueryNA (juce::String ("INSERT INTO ") + table + " (id) VALUES (7)");
        return section;
    };

    LockedSection kept = open (data, "t");
    LockedSection taken (std::move (kept));
    EXPECT_FALSE (kept.commit());
    EXPECT_TRUE (taken.isLocked());

    // Assigning over an open section rolls that one back first.
    LockedSection second = open (other, "u");
    taken = std::move (second);
    EXPECT_FALSE (data.isInLockedSection());
    ASSERT_TRUE (taken.commit());
    // Row 7 of t went with the section that was assigned over; row 7 of u was committed by its new
    // owner.
    EXPECT_EQ (count(), "0");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM u"), "1");
}
