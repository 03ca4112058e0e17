/*
 * Exercises the table locks of SQLtoXml on a MySQL test database: the LOCK TABLES text its lists
 * produce, what another connection sees meanwhile, and how a section ends after success, failure
 * or a lost connection. A test names tables with addWriteLock or addReadLock, opens the section
 * with lock(), sends statements through the same object and ends with unlock(), whose result tells
 * whether the section's work was kept. LogCapture shows which statements were sent and in what
 * order, while TestDatabase reads the stored rows independently of the object under test. The last
 * test brings in message boxes, which have to wait until no section is open.
 */
#include "ui/windows/Dialogs.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <future>

TEST (TableLockTest, lockListsAndTheStatement)
{
    LogCapture log;
    SQLtoXml data;
    EXPECT_FALSE (data.lock()); // nothing to lock: nothing sent
    EXPECT_FALSE (data.isConnected());

    EXPECT_TRUE (data.addWriteLock ("posoda"));
    EXPECT_TRUE (data.addWriteLock ("zaloga"));
    // Adding a name twice succeeds but leaves one entry, so three calls give the two tables in the
    // statement below.
    EXPECT_TRUE (data.addWriteLock ("zaloga"));
    EXPECT_EQ (data.getLockStatement(), "LOCK TABLES posoda WRITE,zaloga WRITE");
    // Names are compared by exact text: "Zaloga" counts beside "zaloga", and an alias stays part
    // of its entry. That makes four: posoda, zaloga, Zaloga and sorta AS s1.
    data.addWriteLock ("Zaloga");
    data.addWriteLock ("sorta AS s1");
    EXPECT_EQ (data.getWriteLocks().size(), 4);

    // Read locks lead the statement even when they are added last.
    data.addReadLock ("glavna");
    EXPECT_EQ (data.getLockStatement(),
               "LOCK TABLES glavna READ,posoda WRITE,zaloga WRITE,Zaloga WRITE,sorta AS s1 WRITE");

    // Never connected: no locks to give back, nothing sent, lists emptied.
    EXPECT_TRUE (data.unlock());
    EXPECT_TRUE (data.getWriteLocks().isEmpty());
    EXPECT_TRUE (data.getReadLocks().isEmpty());
    EXPECT_FALSE (log.contains ("UNLOCK TABLES"));
}

TEST (TableLockTest, anotherConnectionWaitsWhileTheLockIsHeld)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB");
    LogCapture log;

    SQLtoXml posting;
    posting.addWriteLock ("t");
    ASSERT_TRUE (posting.lock());
    EXPECT_TRUE (log.contains ("locking tables Rlock:0 Wlock:1"));
    EXPECT_TRUE (log.contains ("LOCK TABLES t WRITE"));
    // Still uncommitted: the section holds the row in an open transaction until its unlock.
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));

    // The reader needs its own SQLtoXml, because the connection that holds the lock can read the
    // table freely. std::launch::async forces a real thread; a deferred task would make wait_for
    // return deferred instead of timeout.
    auto reader = std::async (std::launch::async,
                              []
                              {
                                  SQLtoXml other;
                                  return other.sqlQueryOneInt ("SELECT COUNT(*) FROM t");
                              });
    EXPECT_EQ (reader.wait_for (std::chrono::milliseconds (400)), std::future_status::timeout);

    // Has to come before reader.get(), which would otherwise wait for a query that itself waits
    // for this unlock.
    EXPECT_TRUE (posting.unlock());
    EXPECT_EQ (reader.get(), 1); // committed at the unlock
    EXPECT_TRUE (posting.getWriteLocks().isEmpty());

    // Outside the section the object runs in autocommit again.
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    // One row from the section and one sent after it make 2. The second is visible here without
    // another unlock, so it was committed on its own.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM t"), "2");
}

TEST (TableLockTest, aConnectionLostBeforeTheLockIsReplacedAndLocked)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB");
    LogCapture log;

    SQLtoXml posting;
    // An object connects with its first statement, so this one is needed to have a connection id
    // to kill.
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    const auto first = posting.getConnectionId();
    db.exec ("KILL " + std::to_string (first));

    posting.addWriteLock ("t");
    ASSERT_TRUE (posting.lock());
    EXPECT_TRUE (log.contains ("the connection was lost before the lock, locking on a new one"));
    // Replacing the connection is acceptable here because the section has done nothing yet: no
    // lock and no uncommitted row is lost with the old one.
    EXPECT_NE (posting.getConnectionId(), first);
    ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    EXPECT_TRUE (posting.unlock());
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM t"), "2");

    // Lost inside the section, the connection is not replaced: the section fails.
    posting.addWriteLock ("t");
    ASSERT_TRUE (posting.lock());
    // With the session the server drops its locks and rolls back its open work. Going on over a
    // new connection would write to t without the lock, so both the insert and the unlock must
    // report failure.
    db.exec ("KILL " + std::to_string (posting.getConnectionId()));
    EXPECT_FALSE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    EXPECT_FALSE (posting.unlock());
    // Still the two rows from before: one sent ahead of the first kill and one from the section
    // that succeeded.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM t"), "2");
}

TEST (TableLockTest, failedPostingStoresNothingAndItsRowsStayPending)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, naziv VARCHAR(10), active TINYINT) ENGINE=InnoDB");
    db.exec ("CREATE TABLE other (id INT PRIMARY KEY) ENGINE=InnoDB");
    // The format of the query below: id:naziv:active for a row, rows joined by commas in id order.
    // One string compare thus covers the whole table.
    const std::string before = "1:a:1,2:b:1";
    const char* contents = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, naziv, active) ORDER BY id) FROM t";

    // Two ways a posting fails halfway: a statement the server refuses, and a
    // connection lost under the lock.
    for (bool killConnection : {false, true})
    {
        SCOPED_TRACE (killConnection ? "connection lost" : "statement refused");
        db.exec ("TRUNCATE t");
        db.exec ("INSERT INTO t VALUES (1, 'a', 1), (2, 'b', 1)");
        LogCapture log;

        SQLtoXml posting;
        // Loaded before the lock, so row 0 is id 1 and row 1 is id 2. This query also opens the
        // single connection counted further down.
        ASSERT_NE (posting.sqlQuery ("SELECT * FROM t ORDER BY id"), nullptr);
        posting.addWriteLock ("t");
        ASSERT_TRUE (posting.lock());

        // Lands at index 2. Its id "auto" is a placeholder that a successful save replaces with
        // the id from the server.
        auto* added = posting.appendRow (MySQLtoXml::createRow());
        for (auto [name, value] : {std::pair ("id", "auto"), {"naziv", "c"}, {"active", "1"}})
            added->setAttribute (name, value);
        MySQLtoXml::setInserted (added);
        posting.getRow (0)->setAttribute ("naziv", "a2");
        MySQLtoXml::setModified (posting.getRow (0));
        SQLtoXml::setDeleted (posting.getRow (1), true);

        // The saves return the number of rows they stored. They already change the object's rows
        // as if the work were final, which the failure below has to undo.
        EXPECT_EQ (posting.saveInserted ("id", false), 1);
        EXPECT_EQ (posting.saveModified (juce::StringArray ("id")), 1);
        EXPECT_EQ (posting.saveDeleted ("id"), 1);
        // Two loaded rows and the appended one make three; the saved deletion takes row 1 out of
        // the list.
        EXPECT_EQ (posting.getNumRows(), 2);

        if (killConnection)
            db.exec ("KILL " + std::to_string (posting.getConnectionId()));
        else
            EXPECT_FALSE (posting.sqlQueryNA ("INSERT INTO other VALUES (1)")); // not locked: refused

        // Every later statement of the section is refused, without a new connection.
        EXPECT_FALSE (posting.sqlQueryNA ("INSERT INTO t (naziv) VALUES ('late')"));
        EXPECT_EQ (posting.sqlFetch ("SELECT * FROM t"), nullptr);
        EXPECT_FALSE (posting.isConnected());
        // The count covers the whole pass, so the refused statements opened no second connection
        // on which they would have run unlocked.
        EXPECT_EQ (log.count ("NEW CONNECTION TO DB"), 1);
        EXPECT_TRUE (log.contains ("ERROR: statement refused, an earlier statement of this locked operation failed"));

        // Nothing is stored, and nothing looks stored: the rows are pending again.
        EXPECT_EQ (db.value (contents), before);
        // The deleted row is back at its old index 1 and the new one at index 2, with "auto"
        // instead of the id it had received. Without this a second save would skip them.
        ASSERT_EQ (posting.getNumRows(), 3);
        EXPECT_TRUE (posting.getRow (0)->getBoolAttribute ("modified"));
        EXPECT_TRUE (SQLtoXml::isDeleted (posting.getRow (1)));
        EXPECT_EQ (posting.getRow (1)->getStringAttribute ("naziv"), "b");
        EXPECT_TRUE (MySQLtoXml::isInserted (posting.getRow (2)));
        EXPECT_EQ (posting.getRow (2)->getStringAttribute ("id"), "auto");

        // Returns false for the failed section but still empties the lists and ends the refusal of
        // statements.
        EXPECT_FALSE (posting.unlock());
        EXPECT_TRUE (posting.getWriteLocks().isEmpty());

        // After the unlock the object works again, and the same saves go through.
        EXPECT_EQ (posting.saveInserted ("id", false), 1);
        EXPECT_EQ (posting.saveModified (juce::StringArray ("id")), 1);
        EXPECT_EQ (posting.saveDeleted ("id"), 1);
        // The deleted row has left the list again, so the inserted one moved from index 2 to 1.
        const auto newId = posting.getRow (1)->getStringAttribute ("id");
        EXPECT_NE (newId, "auto");
        // The new id is read from the row, not expected as 3, since InnoDB does not give back an
        // auto-increment value used by a rolled back insert. Deletion keeps the row and sets
        // active to 0, hence 2:b:0.
        EXPECT_EQ (db.value (contents), "1:a2:1,2:b:0," + newId.toStdString() + ":c:1");
    }
}

TEST (TableLockTest, refusedLockFailsTheSectionAndDestructorUnlocks)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB");
    LogCapture log;

    {
        SQLtoXml posting;
        posting.addWriteLock ("no_such_table");
        // A refused lock still opens the section, already failed, so a caller that ignores the
        // result cannot write without the lock. Only unlock() makes the object usable again.
        EXPECT_FALSE (posting.lock());
        EXPECT_FALSE (posting.sqlQueryNA ("INSERT INTO t VALUES ()")); // would run unlocked
        EXPECT_FALSE (posting.unlock());
        EXPECT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    }
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM t"), "1");

    // A section left open is rolled back and unlocked by the destructor: an
    // operation that never reached its unlock stopped half way.
    log.clear();
    {
        SQLtoXml posting;
        posting.addWriteLock ("t");
        ASSERT_TRUE (posting.lock());
        ASSERT_TRUE (posting.sqlQueryNA ("INSERT INTO t VALUES ()"));
    }
    const auto text = log.getText();
    // The order matters: UNLOCK TABLES commits an open transaction, so sent first it would store
    // the half-done work.
    EXPECT_LT (text.indexOf ("ROLLBACK"), text.indexOf ("UNLOCK TABLES"));
    EXPECT_LT (text.indexOf ("UNLOCK TABLES"), text.indexOf ("DISCONNECTED FROM DB"));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM t"), "1");

    // Lists without a section still send the unlock; empty lists send nothing.
    log.clear();
    {
        SQLtoXml listed;
        // Gives the object a connection without touching a table; one that never connected has
        // nothing to unlock.
        ASSERT_TRUE (listed.sqlQueryNA ("DO 1"));
        listed.addWriteLock ("t");
    }
    EXPECT_TRUE (log.contains ("UNLOCK TABLES"));
    log.clear();
    {
        SQLtoXml plain;
        ASSERT_TRUE (plain.sqlQueryNA ("DO 1"));
    }
    EXPECT_FALSE (log.contains ("UNLOCK TABLES"));
}

TEST (TableLockTest, theSectionIsOpenFromTheLockToTheUnlockAlsoAfterAFailure)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");

    SQLtoXml data;
    data.addWriteLock ("t");
    EXPECT_FALSE (data.isInLockedSection()) << "lists alone open no section";
    ASSERT_TRUE (data.lock());
    EXPECT_TRUE (data.isInLockedSection());
    // The duplicate key 1 makes the server refuse the statement, which fails the section without
    // closing it.
    EXPECT_FALSE (data.sqlQueryNA ("INSERT INTO t VALUES (1), (1)"));
    EXPECT_TRUE (data.isInLockedSection()) << "a failed section lasts until its unlock";
    EXPECT_FALSE (data.unlock());
    EXPECT_FALSE (data.isInLockedSection());

    // After the unlock the object works outside any section again.
    EXPECT_TRUE (data.sqlQueryNA ("INSERT INTO t VALUES (2)"));
    EXPECT_FALSE (data.isInLockedSection());
}

// A box waits for the user: shown inside a section it would keep the tables
// locked for as long as the user took to close it.
TEST (TableLockTest, aMessageShownWhileTablesAreLockedComesOnceTheLastSectionHasGivenThemBack)
{
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    db.exec ("CREATE TABLE u (id INT PRIMARY KEY) ENGINE=InnoDB");
    LogCapture log;

    struct Recorder : DialogScript
    {
        int answer (Kind kind, int, const juce::String&, const juce::String& text) override
        {
            // Tests at the moment of showing whether both tables can be locked from elsewhere, and
            // marks the text if not.
            shown.push_back (text + (db->takesWriteLocks ({"t", "u"}) ? "" : " (under lock)"));
            // A message needs no answer; any other kind gets 1, which askOkCancel takes as OK.
            return kind == Kind::message ? 0 : 1;
        }
        juce::File chooseFile (Kind, const juce::String&, const juce::File&) override { return {}; }

        TestDatabase* db = nullptr;
        std::vector<juce::String> shown;
    } boxes;
    boxes.db = &db;
    // Only a pointer to the local recorder is handed over, so it is taken out again at the end of
    // the test, before boxes goes out of scope.
    DialogScript::install (&boxes);

    {
        // Two objects with separate connections lock different tables, so neither waits for the
        // other. Messages are held across both, not per object.
        SQLtoXml issue, payment;
        issue.addWriteLock ("t");
        ASSERT_TRUE (issue.lock());
        showMessage (2, "Error", "refused");
        payment.addWriteLock ("u");
        ASSERT_TRUE (payment.lock());
        showMessage (2, "Error", "not paid");
        EXPECT_TRUE (payment.unlock());
        EXPECT_TRUE (boxes.shown.empty()) << "the issue still holds its locks";

        // A question cannot be postponed because the code needs its answer, so it appears at once,
        // ahead of the waiting messages, and is logged as an error.
        EXPECT_TRUE (askOkCancel ("Go on?", "question"));
        EXPECT_TRUE (log.contains ("ERROR: a question asked while tables are locked: Go on?"));
        EXPECT_TRUE (issue.unlock());
        // The held messages follow in the order they were raised, and without the mark: the tables
        // were already free.
        EXPECT_EQ (boxes.shown, (std::vector<juce::String>{"question (under lock)", "refused", "not paid"}));

        // A section that ends with its object ends its hold too.
        boxes.shown.clear();
        // Never unlocked on purpose: its destructor at the closing brace ends the section and
        // releases the message.
        SQLtoXml forgotten;
        forgotten.addWriteLock ("t");
        ASSERT_TRUE (forgotten.lock());
        showMessage (2, "Error", "rolled back");
    }
    EXPECT_EQ (boxes.shown, std::vector<juce::String>{"rolled back"});

    showMessage (3, "Message", "at once");
    EXPECT_EQ (boxes.shown.back(), "at once");
    DialogScript::install (nullptr);
}
