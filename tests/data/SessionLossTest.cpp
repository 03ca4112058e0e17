/*
 * Cuts database connections in the middle of work and checks that the work fails as a whole. Each
 * case of the first test fills a fresh database, records its rows, runs one operation while a
 * logger waits for a chosen line to kill the connection, and then compares rows, log and leftover
 * databases. The second test lets a session sit idle past its timeout while it holds the
 * maintenance lock, and asks the server who owns that lock.
 */
#include "data/dump/DatabaseDump.h"
#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "data/session/ServerLock.h"
#include "data/upgrades/UpgradeStep.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace
{
    /** Kills, through the test's own plain connection, every other connection
        to the named databases at the moment the program logs a line holding the
        trigger: the server drops the connection between two statements of the
        work under test, as a network fault or a server restart would. */
    class KillOnLogLine : public juce::Logger
    {
    public:
        KillOnLogLine (LogCapture& capture, TestDatabase& db, juce::String triggerText,
                       std::vector<std::string> databaseNames)
            : log (capture), database (db), trigger (std::move (triggerText)), databases (std::move (databaseNames))
        {
            // Logging now passes through this object first. It keeps references to the capture and
            // the database, so both must outlive it; the destructor hands logging back to the
            // capture.
            juce::Logger::setCurrentLogger (this);
        }

        ~KillOnLogLine() override { juce::Logger::setCurrentLogger (&log); }

        void logMessage (const juce::String& line) override
        {
            log.logMessage (line);
            // One successful kill is enough: later lines holding the trigger just pass through. If
            // no connection was found, killed stays 0 and the next matching line tries again.
            if (killed > 0 || !line.contains (trigger))
                return;

            std::string names;
            for (auto& d : databases)
                names += (names.empty() ? "'" : ",'") + d + "'";
            // CONNECTION_ID() spares the connection that asks, which the test still needs
            // afterwards. The DB condition leaves sessions on other databases of the server alone.
            for (auto& row : database.rows ("SELECT ID FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() "
                                            "AND DB IN ("
                                            + names + ")"))
                if (database.exec ("KILL " + *row[0]))
                    ++killed;
        }

        // The test expects exactly 1, which shows that the trigger line was logged and that one
        // connection to the named databases was open then.
        int killed = 0;

    private:
        LogCapture& log;
        TestDatabase& database;
        juce::String trigger;
        std::vector<std::string> databases;
    };

    juce::File tempFile (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("mostrel-session-" + juce::String (juce::Time::getCurrentTime().toMilliseconds()) + "-"
                           + name);
    }

    // Version 30 is the one the upgrade step below starts from. Two rows in t let the kill, set
    // off by the statement for row 51, come after the statement for row 50, so that there is
    // something to undo.
    void makeRowsAndVersion (TestDatabase& db)
    {
        db.exec ("CREATE TABLE settings (id INT AUTO_INCREMENT PRIMARY KEY, ime VARCHAR(64), val_s TEXT, val_i INT) "
                 "ENGINE=InnoDB");
        db.exec ("INSERT INTO settings (ime, val_s, val_i) VALUES ('dbversion', '', 30)");
        db.exec ("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(8)) ENGINE=InnoDB");
        db.exec ("INSERT INTO t VALUES (50, 'a'), (51, 'a')");
    }
} // namespace

// Work that keeps state on its connection must not go on when the server drops
// that connection between two of its statements: it reports failure, and what
// it had done is undone or never reached the database.
TEST (SessionLossTest, everySessionFailsWholeWhenItsConnectionIsKilled)
{
    // The file's row 1 differs from the live one ('from the file' against 'live'), so a restore
    // that got through in part shows in the row comparison.
    const auto dumpFile = tempFile ("restore.db");
    dumpFile.replaceWithText ("-- Mostrel dump of a test\r\n"
                              "DROP TABLE IF EXISTS `precious`;\r\n"
                              "CREATE TABLE `precious` (`id` int NOT NULL PRIMARY KEY, `note` text) ENGINE=InnoDB;\r\n"
                              "INSERT INTO `precious` VALUES (1,'from the file');\r\n"
                              "-- Dump completed on 1 Jan 2026 1:00:00\r\n");

    struct Case
    {
        const char* name;
        const char* trigger;
        std::function<void (TestDatabase&)> prepare;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"restore", "loading the file into",
         [] (TestDatabase& db)
         {
             db.exec ("CREATE TABLE precious (id INT PRIMARY KEY, note TEXT) ENGINE=InnoDB");
             db.exec ("INSERT INTO precious VALUES (1, 'live')");
         },
         [&] { return DatabaseDump::restore (dumpFile); }},
        {"upgrade step", "UPDATE t SET v='b' WHERE id=51", makeRowsAndVersion,
         []
         {
             // The results of the calls before finish() are not looked at: the loss has to come
             // out of finish() itself, as it has to come out of unlock() in the locked section
             // below.
             UpgradeStep step ("update_from_30_to_31", UpgradeStep::Kind::schema, 30);
             step.beginRowChanges();
             step.send ("UPDATE t SET v='b' WHERE id=50");
             step.send ("UPDATE t SET v='b' WHERE id=51");
             return step.finish();
         }},
        {"new schema", "creating table sladkanje", [] (TestDatabase&) {},
         []
         {
             SQLtoXml creator;
             return DatabaseSchema::createIn (creator);
         }},
        {"locked section", "UPDATE t SET v='b' WHERE id=51", makeRowsAndVersion,
         []
         {
             SQLtoXml posting;
             posting.addWriteLock ("t");
             posting.lock();
             posting.sqlQueryNA ("UPDATE t SET v='b' WHERE id=50");
             posting.sqlQueryNA ("UPDATE t SET v='b' WHERE id=51");
             return posting.unlock();
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        c.prepare (db);
        const StoredRows before (db);

        // Declared before the killer, which refers to it. The inner block ends the killer before
        // the rows are read again.
        LogCapture log;
        {
            KillOnLogLine kill (log, db, c.trigger, {db.getName(), db.getName() + "_restore"});
            EXPECT_FALSE (c.run());
            EXPECT_EQ (kill.killed, 1);
        }

        EXPECT_EQ (StoredRows::difference (StoredRows (db), before), "");
        EXPECT_TRUE (log.contains ("was lost or a statement of it failed")
                     || log.contains ("an earlier statement of this locked operation failed")
                     || log.contains ("the locked operation failed and was rolled back"));
        // In LIKE, \_ is a plain underscore, so this counts databases named like the test's own
        // with an underscore and more after it, such as the _restore one. None may stay behind.
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '" + db.getName()
                             + "\\_%'"),
                   "0");
    }
    dumpFile.deleteFile();
}

// The maintenance lock outlives a short wait_timeout: a user may think long
// over a question asked under it, and the connection that holds it must not
// be ended for being idle meanwhile.
TEST (SessionLossTest, theMaintenanceLockIsKeptThroughAnIdleWaitLongerThanTheServersTimeout)
{
    TestDatabase db (TestDatabase::Contents::empty);
    SQLtoXml connection;
    ASSERT_TRUE (connection.connect());
    // The limit holds for this session alone and is set before the lock is taken, so the sleep of
    // 3000 ms is three times as long as the server would let it idle.
    ASSERT_TRUE (connection.sqlQueryNA ("SET SESSION wait_timeout=1"));
    ServerLock lock (connection, juce::String (db.getName()));
    ASSERT_EQ (lock.take (0), ServerLock::Result::taken);

    juce::Thread::sleep (3000);
    EXPECT_TRUE (lock.isHeld());
    const auto lockName = "'mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "'";
    // IS_USED_LOCK gives the owner's connection id, or NULL when the lock is free, so the answer
    // comes from the server and not only from the lock object.
    EXPECT_EQ (db.value ("SELECT IS_USED_LOCK(" + lockName + ") IS NOT NULL"), "1");
    lock.release();
    EXPECT_EQ (db.value ("SELECT IS_USED_LOCK(" + lockName + ") IS NULL"), "1");
}
