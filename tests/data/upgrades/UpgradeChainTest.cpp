#include "UpgradeFixture.h"

#include "data/upgrades/UpgradeProgress.h"
#include "data/upgrades/UpgradeRun.h"
#include "data/upgrades/UpgradeSteps.h"

#include "data/dump/DatabaseDump.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;
using UpgradeFixture::version;

namespace
{
    struct QuietProgress : UpgradeProgress
    {
        std::vector<double> values;
        void setProgress (double f) override { values.push_back (f); }
        void setStatus (const juce::String&) override {}
        void pause (int) override {}
        bool stopRequested() override { return false; }
        void showWarning (const juce::String&, const juce::String&) override {}
    };

    std::vector<std::string> tablesOf (TestDatabase& db)
    {
        std::vector<std::string> names;
        for (const auto& r : db.rows ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                      "ORDER BY TABLE_NAME"))
            names.push_back (*r[0]);
        return names;
    }

    /** Every row of `before` is still in `after` with the same values in the
        columns both have, apart from the listed ones that the steps rewrite. */
    void expectRowsKept (const UpgradeFixture::Snapshot& before, const UpgradeFixture::Snapshot& after,
                         const std::set<std::string>& rewritten)
    {
        for (const auto& [table, rows] : before)
        {
            if (table == "pretok")
                continue; // renumbered; checked on its own
            ASSERT_TRUE (after.count (table)) << table;
            for (const auto& [id, row] : rows)
            {
                ASSERT_TRUE (after.at (table).count (id)) << table << " lost row " << id;
                const auto& now = after.at (table).at (id);
                for (const auto& [column, value] : row)
                {
                    if (now.count (column) == 0 || rewritten.count (table + "." + column) > 0)
                        continue;
                    EXPECT_EQ (now.at (column), value) << table << " " << id << " " << column;
                }
            }
        }
    }
} // namespace

TEST (UpgradeChain, from28MatchesANewDatabaseAndKeepsEveryRow)
{
    TestDatabase old (TestDatabase::Contents::empty);
    UpgradeFixture::build (old, 28);
    execUnchecked (
        old,
        {
            "INSERT INTO stranka(id,ime,drzava,IBAN,allIBAN,swift) VALUES(2,'Novak',185,'SI56 1910','SI56 1910*SI56 "
            "2020','LJBASI2X')",
            "INSERT INTO glavna(id,opravilo,datum,opomba,mostrel) VALUES(10,6,'2021-03-01 08:00:00','pretok','Novak'),"
            "(11,1,'2021-03-02 08:00:00',NULL,'Horvat')",
            "INSERT INTO pretok(id,posoda,vino,smer,volumen,active) VALUES(10,1,1,2,50,1),(10,2,1,1,50,1)",
            "INSERT INTO tipizacija(id,glavna,sorta,letnik,posoda) VALUES(2,10,1,2020,2)",
            "INSERT INTO parcela(id,ime,vinogradnik,gerkpid,active) VALUES(2,'Breg',2,NULL,1)",
        });
    UpgradeFixture::fillEveryTable (old);
    const auto before = UpgradeFixture::snapshot (old);
    std::multiset<std::string> movedBefore;
    for (const auto& r : old.rows ("SELECT CONCAT_WS(' ',id,posoda,smer,volumen) FROM pretok"))
        movedBefore.insert (*r[0]);

    QuietProgress progress;
    ASSERT_EQ (UpgradeRun::upgrade (28, progress), UpgradeRun::Outcome::completed);
    EXPECT_EQ (version (old), "41");

    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::buildCurrent (fresh);

    EXPECT_EQ (tablesOf (old), tablesOf (fresh));
    const auto upgradedColumns = UpgradeFixture::columnCatalogue (old),
               freshColumns = UpgradeFixture::columnCatalogue (fresh);
    for (const auto& [column, description] : freshColumns)
        EXPECT_EQ (upgradedColumns.count (column) ? upgradedColumns.at (column) : "(missing)", description) << column;
    for (const auto& [column, description] : upgradedColumns)
        EXPECT_TRUE (freshColumns.count (column)) << "extra column " << column;
    EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (old), UpgradeFixture::foreignKeyCatalogue (fresh));
    for (const auto& table : tablesOf (fresh))
        EXPECT_EQ (UpgradeFixture::keyCatalogue (old, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;

    const auto after = UpgradeFixture::snapshot (old);
    expectRowsKept (before, after, {"settings.val_i", "opravilo.active"});

    // Movements keep their journal rows and contents under new ids.
    std::multiset<std::string> moved;
    for (const auto& r : old.rows ("SELECT CONCAT_WS(' ',glavna,posoda,smer,volumen) FROM pretok"))
        moved.insert (*r[0]);
    EXPECT_EQ (moved, movedBefore);
    EXPECT_EQ (moved.size(), 3u);

    EXPECT_EQ (field (old, "SELECT s.ime FROM glavna AS g JOIN stranka AS s ON s.id=g.stranka WHERE g.id=10"), "Novak");
    EXPECT_EQ (field (old, "SELECT i.iban FROM stranka AS s JOIN iban AS i ON i.id=s.iban WHERE s.id=2"), "SI561910");
    EXPECT_EQ (field (old, "SELECT COUNT(*) FROM iban WHERE stranka=2"), "2");
    EXPECT_EQ (progress.values.size(), 13u + 3u);
}

TEST (UpgradeChain, aRefusedStatementLeavesVersionAndRowsAndTheRunReportsFailure)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 29);
    execUnchecked (db, {
                           "INSERT INTO iban(id,stranka,banka,iban,active) VALUES(2,1,1,'si 22',1),(3,1,1,'si "
                           "33',1),(4,1,1,'si 44',1)",
                           "INSERT INTO transakcija(id,bizpisek,racun,oznaka,dobro,breme) VALUES(5,1,0,'t',1,0)",
                       });
    db.exec ("CREATE TRIGGER refuse_account BEFORE UPDATE ON iban FOR EACH ROW "
             "IF NEW.id=3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'; END IF");
    const auto before = UpgradeFixture::snapshot (db);

    QuietProgress progress;
    EXPECT_EQ (UpgradeRun::upgrade (29, progress), UpgradeRun::Outcome::failed);

    EXPECT_EQ (version (db), "29");
    expectRowsKept (before, UpgradeFixture::snapshot (db), {});
    EXPECT_EQ (progress.values, (std::vector<double>{-1.0, 0.0}));

    // With the cause gone, the next start goes on from where it stopped.
    db.exec ("DROP TRIGGER refuse_account");
    ASSERT_EQ (UpgradeRun::upgrade (29, progress), UpgradeRun::Outcome::completed);
    EXPECT_EQ (version (db), "41");
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(iban ORDER BY id) FROM iban"), ",SI22,SI33,SI44");
    EXPECT_EQ (field (db, "SELECT COALESCE(racun,'none') FROM transakcija WHERE id=5"), "none");
}

// A workstation that died inside step 36 to 37 may leave any key that points
// at the journal dropped and not yet added again; the next run adds back
// every key a new database has, and the result equals a new database.
TEST (UpgradeChain, theJournalsKeysComeBackFromAStepCutOffBetweenDropAndAdd)
{
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::buildCurrent (fresh);
    const auto freshKeys = UpgradeFixture::foreignKeyCatalogue (fresh);

    struct Case
    {
        const char* name;
        std::vector<std::string> dropped; // "table.key", as the dead run left them
    } const cases[] = {
        {"one key", {"pretok.pretok_ibfk_1"}},
        {"two keys", {"pretok.pretok_ibfk_1", "tipizacija.tipizacija_ibfk_1"}},
        {"every key at the journal", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        UpgradeFixture::build (db, 36);
        auto dropped = c.dropped;
        if (dropped.empty())
            for (const auto& r : db.rows ("SELECT CONCAT(TABLE_NAME,'.',CONSTRAINT_NAME) FROM "
                                          "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA=DATABASE() AND "
                                          "REFERENCED_TABLE_NAME='glavna'"))
                dropped.push_back (*r[0]);
        ASSERT_FALSE (dropped.empty());
        for (const auto& key : dropped)
        {
            const auto dot = key.find ('.');
            db.exec ("ALTER TABLE `" + key.substr (0, dot) + "` DROP FOREIGN KEY `" + key.substr (dot + 1) + "`");
        }

        QuietProgress progress;
        ASSERT_EQ (UpgradeRun::upgrade (36, progress), UpgradeRun::Outcome::completed);
        EXPECT_EQ (version (db), "41");
        EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), freshKeys);
    }
}

// A workstation killed while the server still carries out a statement of
// the long step (36 to 37 on a journal of many rows) while another starts:
// as long as the server runs the dead one's statement, the lock is held by
// it and the other waits; the other then brings the database from where the
// dead one left it to what a new database is.
TEST (UpgradeChain, aWorkstationKilledInsideAStepKeepsTheOthersOutUntilItsStatementEnds)
{
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::buildCurrent (fresh);
    const auto freshKeys = UpgradeFixture::foreignKeyCatalogue (fresh);
    const auto freshColumns = UpgradeFixture::columnCatalogue (fresh);

    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 36);
    UpgradeFixture::fillEveryTable (db);
    db.exec ("INSERT INTO glavna(opravilo,datum,opomba,mostrel) SELECT 1,'2021-03-01 08:00:00','',"
             "CONCAT('Avtor ',seq MOD 7) FROM seq_1_to_150000");
    const auto lockName = "'mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "'";

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        QuietProgress progress;
        UpgradeRun::upgrade (36, progress);
        ::_exit (0);
    }
    // Killed while the server writes the authors into every journal row.
    const auto running = "SELECT ID FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() AND DB='"
                         + db.getName() + "' AND COMMAND='Query' AND INFO LIKE 'UPDATE glavna AS t%'";
    const auto end = juce::Time::getMillisecondCounter() + 30000;
    while (db.value (running).empty() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (2);
    const auto dead = db.value (running);
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    ASSERT_FALSE (dead.empty());

    std::atomic<bool> done{false};
    auto outcome = UpgradeRun::Outcome::failed;
    std::thread next (
        [&]
        {
            QuietProgress progress;
            outcome = UpgradeRun::upgrade (36, progress);
            done = true;
        });
    int seenRunning = 0;
    for (;;)
    {
        const auto state =
            db.rows ("SELECT IFNULL(IS_USED_LOCK(" + lockName
                     + "),0), (SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + dead + ")");
        if (*state[0][1] == "0")
            break;
        ++seenRunning;
        EXPECT_EQ (*state[0][0], dead) << "the lock is held where the dead workstation's statement runs";
        EXPECT_FALSE (done);
        juce::Thread::sleep (5);
    }
    next.join();
    EXPECT_GT (seenRunning, 0);
    EXPECT_EQ (outcome, UpgradeRun::Outcome::completed);
    EXPECT_EQ (version (db), "41");
    EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), freshKeys);
    EXPECT_EQ (UpgradeFixture::columnCatalogue (db), freshColumns);
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM glavna"), field (db, "SELECT COUNT(*) FROM glavna WHERE id>0"));
}

namespace
{
    /** In a workstation's process: writes "s" to the pipe as the run is about
        to send the n-th statement of step 36 to 37, or "e" when the step ends
        with fewer, so that the test can kill the process there. */
    class SignalAtJournalStatement : public juce::Logger
    {
    public:
        SignalAtJournalStatement (int pipeEnd, int n) : out (pipeEnd), at (n) { juce::Logger::setCurrentLogger (this); }
        ~SignalAtJournalStatement() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& line) override
        {
            if (line.contains ("from v.36 to v.37"))
                inStep = true;
            else if (inStep && line.contains ("from v.37 to v.38"))
                tell ('e');
            else if (inStep && line.contains ("sqlQueryNA") && ++seen == at)
                tell ('s');
        }

    private:
        void tell (char c)
        {
            if (!told)
                told = ::write (out, &c, 1) == 1;
        }

        int out, at, seen = 0;
        bool inStep = false, told = false;
    };

    /** A workstation's process that upgrades from 36 and ends with 0 when its
        run completed or found the work done by another. */
    pid_t startWorkstation (std::function<void()> before = {})
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            if (before)
                before();
            QuietProgress progress;
            const auto outcome = UpgradeRun::upgrade (36, progress);
            ::_exit (outcome == UpgradeRun::Outcome::completed || outcome == UpgradeRun::Outcome::doneElsewhere ? 0
                                                                                                                : 1);
        }
        return child;
    }

    bool endedWell (pid_t child)
    {
        int status = -1;
        ::waitpid (child, &status, 0);
        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    /** The journal's rows and the partners that are their authors, which the
        step makes under new ids: by the author's name, as ids a dead run took
        (and gave back) are not given again. */
    std::string journalAuthors (TestDatabase& db)
    {
        // A time stamp of today is a filler's, made when its database was.
        return db.value ("SELECT CONCAT(COUNT(*),' ',SUM(CRC32(CONCAT_WS('|',g.id,s.ime,s.active,g.opravilo,"
                         "IF(DATE(g.datum)=CURDATE(),'today',g.datum),IF(DATE(g.dt)=CURDATE(),'today',g.dt),g.host,"
                         "g.opomba)))) FROM glavna AS g JOIN stranka AS s ON s.id=g.stranka")
               + " " + db.value ("SELECT GROUP_CONCAT(ime ORDER BY ime) FROM stranka");
    }

    UpgradeFixture::Snapshot rowsButTheAuthors (TestDatabase& db)
    {
        auto rows = UpgradeFixture::snapshot (db);
        rows.erase ("glavna");
        rows.erase ("stranka");
        return rows;
    }

    /** A database at version 36 with a row in every table and a journal of
        many rows, whose step 36 to 37 runs long. */
    void buildLongJournal (TestDatabase& db, int journalRows)
    {
        UpgradeFixture::build (db, 36);
        UpgradeFixture::fillEveryTable (db);
        db.exec ("INSERT INTO glavna(opravilo,datum,opomba,mostrel) SELECT 1,'2021-03-01 08:00:00','',"
                 "CONCAT('Avtor ',seq MOD 7) FROM seq_1_to_"
                 + std::to_string (journalRows));
    }
} // namespace

// A workstation's process killed with SIGKILL at each statement of the long
// step 36 to 37 in turn, while one or two others start: whichever statement
// the server was still carrying out for the dead one, the others end with
// the database a clean run leaves, keys, columns, rows and version alike.
TEST (UpgradeChain, workstationsKilledAtEachStatementOfTheJournalStepLeaveWhatACleanRunLeaves)
{
    constexpr int journalRows = 10000;
    TestDatabase clean (TestDatabase::Contents::empty);
    buildLongJournal (clean, journalRows);
    {
        QuietProgress progress;
        ASSERT_EQ (UpgradeRun::upgrade (36, progress), UpgradeRun::Outcome::completed);
    }
    const auto cleanKeys = UpgradeFixture::foreignKeyCatalogue (clean);
    const auto cleanColumns = UpgradeFixture::columnCatalogue (clean);
    const auto cleanJournalKeys = UpgradeFixture::keyCatalogue (clean, "glavna");
    const auto cleanRows = rowsButTheAuthors (clean);
    const auto cleanAuthors = journalAuthors (clean);

    int killedWhileRunning = 0;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE ("killed at statement " + std::to_string (n));
        TestDatabase db (TestDatabase::Contents::empty);
        buildLongJournal (db, journalRows);

        int signal[2];
        ASSERT_EQ (::pipe (signal), 0);
        const pid_t dying = startWorkstation (
            [&]
            {
                ::close (signal[0]);
                new SignalAtJournalStatement (signal[1], n); // lives until the process is killed
            });
        ASSERT_GT (dying, 0);
        ::close (signal[1]);
        char told = 0;
        const bool heard = ::read (signal[0], &told, 1) == 1;
        ::close (signal[0]);
        if (!heard || told == 'e')
        {
            EXPECT_TRUE (endedWell (dying));
            EXPECT_GT (n, 40) << "the step's statements were counted";
            break;
        }

        // Killed while the server carries the statement out, where it takes long enough to be seen.
        const auto running = "SELECT ID FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() AND DB='"
                             + db.getName() + "' AND COMMAND='Query'";
        const auto end = juce::Time::getMillisecondCounter() + 20;
        auto dead = db.value (running);
        while (dead.empty() && juce::Time::getMillisecondCounter() < end)
            dead = db.value (running);
        ::kill (dying, SIGKILL);
        ::waitpid (dying, nullptr, 0);

        const int others = 1 + n % 2;
        std::vector<pid_t> next;
        for (int i = 0; i < others; ++i)
            next.push_back (startWorkstation());
        if (!dead.empty()
            && db.value ("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=" + dead
                         + " AND COMMAND='Query'")
                   == "1")
        {
            ++killedWhileRunning;
            const auto holder =
                db.value ("SELECT IS_USED_LOCK('mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "')");
            EXPECT_TRUE (holder == dead || holder.empty()) << "the lock is held where the dead one's statement runs";
        }
        for (const auto workstation : next)
            EXPECT_TRUE (endedWell (workstation));

        EXPECT_EQ (version (db), "41");
        EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), cleanKeys);
        EXPECT_EQ (UpgradeFixture::columnCatalogue (db), cleanColumns);
        EXPECT_EQ (UpgradeFixture::keyCatalogue (db, "glavna"), cleanJournalKeys);
        EXPECT_EQ (UpgradeFixture::firstDifference (rowsButTheAuthors (db), cleanRows), "");
        EXPECT_EQ (journalAuthors (db), cleanAuthors);
    }
    EXPECT_GT (killedWhileRunning, 0) << "some statement ran on past the kill";
    std::cout << killedWhileRunning << " statements ran on past the kill\n";
}

// A restore started while another process upgrades the database is refused
// at once, naming the other work, and the database ends as the upgrade alone
// leaves it.
TEST (UpgradeChain, aRestoreWhileAnotherProcessUpgradesIsRefusedAndTheUpgradeEndsWhole)
{
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::buildCurrent (fresh);
    const auto freshKeys = UpgradeFixture::foreignKeyCatalogue (fresh);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("nova-baza.db");
    {
        SQLtoXml data;
        ASSERT_TRUE (DatabaseDump::backup (data, file));
    }

    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 36);
    UpgradeFixture::fillEveryTable (db);
    db.exec ("INSERT INTO glavna(opravilo,datum,opomba,mostrel) SELECT 1,'2021-03-01 08:00:00','',"
             "CONCAT('Avtor ',seq MOD 7) FROM seq_1_to_50000");
    const auto lockHeld =
        "SELECT IS_USED_LOCK('mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "') IS NOT NULL";

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        QuietProgress progress;
        ::_exit (UpgradeRun::upgrade (36, progress) == UpgradeRun::Outcome::completed ? 0 : 1);
    }
    const auto end = juce::Time::getMillisecondCounter() + 30000;
    while (db.value (lockHeld) != "1" && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (2);
    ASSERT_EQ (db.value (lockHeld), "1");

    juce::String problem;
    EXPECT_FALSE (DatabaseDump::restore (file, &problem));
    EXPECT_EQ (problem, TRANS ("Restore_Error_AnotherRestore"));

    int status = -1;
    ::waitpid (child, &status, 0);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    EXPECT_EQ (version (db), "41");
    EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), freshKeys);
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM glavna WHERE opomba='' AND datum='2021-03-01 08:00:00'"), "50000");
    file.deleteFile();
}

// An upgrade started while another process restores the database waits for
// the restore (held here at its swap by another session's transaction), and
// then upgrades what the restore put in place: the database ends as the
// restored database upgraded alone.
TEST (UpgradeChain, anUpgradeStartedWhileAnotherProcessRestoresWaitsAndUpgradesTheRestoredDatabase)
{
    TestDatabase source (TestDatabase::Contents::empty);
    buildLongJournal (source, 5000);
    source.exec ("UPDATE glavna SET opomba='from the file' WHERE id=1");
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("baza-36.db");
    {
        SQLtoXml data;
        ASSERT_TRUE (DatabaseDump::backup (data, file));
    }
    {
        QuietProgress progress;
        ASSERT_EQ (UpgradeRun::upgrade (36, progress), UpgradeRun::Outcome::completed);
    }
    const auto aloneKeys = UpgradeFixture::foreignKeyCatalogue (source);
    const auto aloneColumns = UpgradeFixture::columnCatalogue (source);
    const auto aloneRows = UpgradeFixture::snapshot (source);

    TestDatabase db (TestDatabase::Contents::empty);
    buildLongJournal (db, 100);
    db.exec ("UPDATE glavna SET opomba='live' WHERE id=1");
    const auto lockHolder =
        "SELECT IFNULL(IS_USED_LOCK('mostrel.maintenance." + TestDatabase::storedName (db.getName()) + "'),0)";

    SQLtoXml holder;
    ASSERT_TRUE (holder.sqlQueryNA ("START TRANSACTION"));
    ASSERT_NE (holder.sqlFetch ("SELECT id FROM settings"), nullptr);
    const pid_t restoring = ::fork();
    ASSERT_GE (restoring, 0);
    if (restoring == 0)
        ::_exit (DatabaseDump::restore (file) ? 0 : 1);
    const auto renaming = "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'RENAME TABLE%" + db.getName()
                          + "%' AND STATE LIKE 'Waiting for %'";
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (db.value (renaming).empty() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    const auto restoreSession = db.value (renaming);
    ASSERT_FALSE (restoreSession.empty());

    const pid_t upgrading = startWorkstation();
    ASSERT_GT (upgrading, 0);
    const auto waiting = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT GET_LOCK(%"
                         + TestDatabase::storedName (db.getName()) + "%'";
    const auto asked = juce::Time::getMillisecondCounter() + 30000;
    while (db.value (waiting) == "0" && juce::Time::getMillisecondCounter() < asked)
        juce::Thread::sleep (10);
    EXPECT_EQ (db.value (waiting), "1") << "the upgrade waits for the lock";
    EXPECT_EQ (db.value (lockHolder), restoreSession) << "the restore holds the lock where it swaps";
    // (The live tables cannot be read now: the waiting swap holds every reader back.)

    holder.sqlQueryNA ("COMMIT");
    EXPECT_TRUE (endedWell (restoring));
    EXPECT_TRUE (endedWell (upgrading));
    EXPECT_EQ (version (db), "41");
    EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), aloneKeys);
    EXPECT_EQ (UpgradeFixture::columnCatalogue (db), aloneColumns);
    EXPECT_EQ (UpgradeFixture::firstDifference (UpgradeFixture::snapshot (db), aloneRows), "");
    EXPECT_EQ (field (db, "SELECT opomba FROM glavna WHERE id=1"), "from the file");
    file.deleteFile();
}

namespace
{
    /** Ends the database's other connections as the program logs its n-th
        table change: the run stops between two statements, as a workstation
        killed there (or cut off) leaves it. */
    class StopAtTableChange : public juce::Logger
    {
    public:
        StopAtTableChange (LogCapture& capture, TestDatabase& db, int n) : log (capture), database (db), stopAt (n)
        {
            juce::Logger::setCurrentLogger (this);
        }
        ~StopAtTableChange() override { juce::Logger::setCurrentLogger (&log); }

        void logMessage (const juce::String& line) override
        {
            log.logMessage (line);
            if (!line.contains ("sqlQueryNA") || !line.contains ("ALTER TABLE") || ++seen != stopAt)
                return;
            for (auto& row : database.rows ("SELECT ID FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() "
                                            "AND DB='"
                                            + database.getName() + "'"))
                database.exec ("KILL " + *row[0], true);
            stopped = true;
        }

        int seen = 0;
        bool stopped = false;

    private:
        LogCapture& log;
        TestDatabase& database;
        int stopAt;
    };
} // namespace

// Step 36 to 37 stopped before each of its table changes in turn, then run
// again: every time the keys and columns end as the whole step leaves them.
TEST (UpgradeChain, theJournalStepStoppedBeforeAnyTableChangeEndsAsANewDatabaseWhenRunAgain)
{
    const std::vector<std::string> tables{"glavna",   "stranka",     "drzava",    "opravilo",    "racun",
                                          "artikel",  "posoda",      "iban",      "sorta",       "tipizacija",
                                          "postavka", "kalo",        "starovino", "vinopravilo", "steklenicenje",
                                          "bizpisek", "transakcija", "banka",     "pretok"};
    TestDatabase whole (TestDatabase::Contents::empty);
    UpgradeFixture::build (whole, 36, tables);
    ASSERT_TRUE (update_from_36_to_37());
    const auto freshKeys = UpgradeFixture::foreignKeyCatalogue (whole);
    const auto freshColumns = UpgradeFixture::columnCatalogue (whole);

    for (int n = 1;; ++n)
    {
        SCOPED_TRACE (n);
        TestDatabase db (TestDatabase::Contents::empty);
        UpgradeFixture::build (db, 36, tables);
        {
            LogCapture log;
            StopAtTableChange stopper (log, db, n);
            update_from_36_to_37();
            if (!stopper.stopped)
            {
                EXPECT_GT (n, 2) << "the step changed tables";
                break;
            }
        }
        EXPECT_EQ (version (db), "36");
        EXPECT_TRUE (update_from_36_to_37());
        EXPECT_EQ (version (db), "37");
        EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), freshKeys);
        EXPECT_EQ (UpgradeFixture::columnCatalogue (db), freshColumns);
    }
}
