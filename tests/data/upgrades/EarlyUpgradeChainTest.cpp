/*
 * Upgrades databases built at early versions and checks what comes out: a chain from 7 to 41
 * compared with a newly built database, a chain from 2 that stops at 6, and several workstations
 * upgrading one database at once. The fixtures build the old schema, execUnchecked adds rows whose
 * fate is known, UpgradeRun::upgrade runs the steps, and snapshots and catalogues of tables,
 * columns and keys are compared afterwards. upgrade() receives a version and a progress object but
 * no database. Each run therefore comes while its database is the last one created, or after
 * pointSettingsHere().
 */
#include "EarlyUpgradeFixture.h"

#include "data/upgrades/UpgradeProgress.h"
#include "data/upgrades/UpgradeRun.h"
#include "data/upgrades/EarlySchemaSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using EarlyUpgradeFixture::Rows;
using EarlyUpgradeFixture::rows;
using EarlyUpgradeFixture::version;
using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;

namespace
{
    // Keeps the progress values and warnings for the checks. It never asks to stop and its pauses
    // return at once, so an upgrade runs through without waiting for a user.
    struct RecordingProgress : UpgradeProgress
    {
        std::vector<double> values;
        juce::StringArray warnings;
        void setProgress (double f) override { values.push_back (f); }
        void setStatus (const juce::String&) override {}
        void pause (int) override {}
        bool stopRequested() override { return false; }
        void showWarning (const juce::String& title, const juce::String& text) override
        {
            warnings.add (title + ": " + text);
        }
    };

    // Sorted by name, so the lists of two databases can be compared directly; DATABASE() keeps the
    // other schemas on the server out.
    std::vector<std::string> tablesOf (TestDatabase& db)
    {
        std::vector<std::string> names;
        for (const auto& r : db.rows ("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                      "ORDER BY TABLE_NAME"))
            names.push_back (*r[0]);
        return names;
    }

    /** Every row of `before` is still in `after` with the same values in the
        columns both have, apart from the named columns that the steps rewrite
        and the tables whose rows they move (checked on their own). */
    void expectRowsKept (const UpgradeFixture::Snapshot& before, const UpgradeFixture::Snapshot& after,
                         const std::set<std::string>& rewritten, const std::set<std::string>& moved)
    {
        // A snapshot maps table to row id to column to value, and the checks descend in that
        // order.
        for (const auto& [table, tableRows] : before)
        {
            if (moved.count (table) > 0)
                continue;
            // The assertions stand before the at() calls, which would throw on a missing table or
            // row. A failed one leaves only this function; the calling test goes on.
            ASSERT_TRUE (after.count (table)) << table;
            for (const auto& [id, row] : tableRows)
            {
                ASSERT_TRUE (after.at (table).count (id)) << table << " lost row " << id;
                const auto& now = after.at (table).at (id);
                for (const auto& [column, value] : row)
                {
                    // A column that a step dropped is missing in the new row and is passed over.
                    // Rewritten columns are matched as "table.column", for example
                    // "posoda.tipizacija".
                    if (now.count (column) > 0 && rewritten.count (table + "." + column) == 0)
                    {
                        EXPECT_EQ (now.at (column), value) << table << " " << id << " " << column;
                    }
                }
            }
        }
    }
} // namespace

namespace
{
    /** A database at version 7 with rows the steps move, rename and renumber. */
    void buildSeven (TestDatabase& old)
    {
        EarlyUpgradeFixture::build (old, 7);
        // The ids are fixed because the test from 7 looks these rows up again: stranka 2 with two
        // account numbers in one field, posoda 2 with typing 4, prenos 3 in warehouse 2 and
        // postavka 3 with warehouse 0.
        execUnchecked (
            old,
            {
                "INSERT INTO stranka(id,ime,drzava,IBAN,allIBAN) VALUES(2,'Novak',185,'SI561910',' SI561910 SI562020')",
                "INSERT INTO glavna(id,opravilo,datum,opomba,mostrel) VALUES(10,6,'2021-03-01 "
                "08:00:00','pretok','Novak')",
                "INSERT INTO posoda(id,klet,oznaka,tipizacija) VALUES(2,1,'A1',4)",
                "INSERT INTO pretok(id,posoda,vino,smer,volumen,active) VALUES(10,2,1,1,50,1)",
                "INSERT INTO artikel(id,ime,link,tip) VALUES(5,'Rebula',1,2)",
                "INSERT INTO prenos(id,glavna,skladisce,artikel,smer,kolicina) VALUES(3,10,2,5,1,2)",
                "INSERT INTO postavka(id,racun,artikel,skladisce,kolicina) VALUES(3,1,5,0,1)",
            });
        UpgradeFixture::fillEveryTable (old);
    }

    // Content of the statement file given to the upgrades from 7; its one row is looked for in
    // posta afterwards.
    const char* const postOffices = "INSERT INTO posta(stevilka,ime) VALUES('1000','Ljubljana')\n";
} // namespace

TEST (EarlyUpgradeChain, from7MatchesANewDatabaseAndKeepsEveryRow)
{
    TestDatabase old (TestDatabase::Contents::empty);
    buildSeven (old);
    // Taken after all rows are in and before the first step. The clauses are read separately
    // because their ids shift, which a comparison by id would report as lost or changed rows.
    const auto before = UpgradeFixture::snapshot (old);
    const auto clausesBefore = rows (old, "SELECT id,besedilo FROM ddv_klavzule ORDER BY id");

    EarlyUpgradeFixture::StatementFile file (postOffices);
    RecordingProgress progress;
    ASSERT_EQ (UpgradeRun::upgrade (7, progress), UpgradeRun::Outcome::completed);
    EXPECT_EQ (version (old), "41");
    // 34 is the number of versions from 7 to 41; three more values come on top of those.
    EXPECT_EQ (progress.values.size(), 34u + 3u);

    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::buildCurrent (fresh);

    EXPECT_EQ (tablesOf (old), tablesOf (fresh));
    const auto upgradedColumns = UpgradeFixture::columnCatalogue (old),
               freshColumns = UpgradeFixture::columnCatalogue (fresh);
    // Goes over the new database's columns, so it finds those missing or described differently
    // after the upgrade. The loop after it goes the other way and finds columns the steps left
    // behind.
    for (const auto& [column, description] : freshColumns)
        EXPECT_EQ (upgradedColumns.count (column) ? upgradedColumns.at (column) : "(missing)", description) << column;
    for (const auto& [column, description] : upgradedColumns)
        EXPECT_TRUE (freshColumns.count (column)) << "extra column " << column;
    EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (old), UpgradeFixture::foreignKeyCatalogue (fresh));
    // Compared table by table so that a failure names the table.
    for (const auto& table : tablesOf (fresh))
        EXPECT_EQ (UpgradeFixture::keyCatalogue (old, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;

    // Rewritten by the steps: the version, operation flags, the unit factors
    // (moved up one unit), rate 4, the fiscal flag of payment method 1 and the
    // vessels' typing (a variety until version 26).
    expectRowsKept (
        before, UpgradeFixture::snapshot (old),
        {"settings.val_i", "opravilo.active", "enota.SI", "ddv.stopnja", "nacinplacila.furs", "posoda.tipizacija"},
        {"pretok", "ddv_klavzule"});

    // Clauses from 4 up moved one id up for the new clause 4.
    ASSERT_EQ (clausesBefore.size(), 3u);
    EXPECT_EQ (rows (old, "SELECT id,besedilo FROM ddv_klavzule ORDER BY id"),
               (Rows{clausesBefore[0],
                     clausesBefore[1],
                     {"4", "DDV smo popravili dne _____________________"},
                     {"901", clausesBefore[2][1]}}));
    // enota.SI is exempt from the row comparison above, so unit 7 is checked here against the
    // value in a new database.
    EXPECT_EQ (field (old, "SELECT enota.SI FROM enota WHERE id=7"), field (fresh, "SELECT SI FROM enota WHERE id=7"));

    // The movement and the document line name the stored lot of warehouse 2
    // (made for them) and of warehouse 1 (a line without a warehouse).
    EXPECT_EQ (field (old,
                      "SELECT CONCAT(h.skladisce,'/',h.artikel) FROM prenos AS p JOIN hramba AS h ON h.id=p.hramba "
                      "WHERE p.id=3"),
               "2/5");
    // The 2 in front is the line's tip; its link now holds the id of a stored lot. Warehouse 0 of
    // the inserted line became 1, hence 1/5 for article 5.
    EXPECT_EQ (field (old, "SELECT CONCAT(p.tip,' ',h.skladisce,'/',h.artikel) FROM postavka AS p JOIN hramba AS h "
                           "ON h.id=p.link WHERE p.id=3"),
               "2 1/5");
    // The vessel's typing used to be the variety 4 itself. It now points to a tipizacija row that
    // carries this 4 together with glavna 10, the operation inserted above.
    EXPECT_EQ (field (old,
                      "SELECT CONCAT(t.sorta,' ',t.glavna) FROM posoda AS p JOIN tipizacija AS t ON t.id=p.tipizacija "
                      "WHERE p.id=2"),
               "4 10");
    // The field ' SI561910 SI562020' is split at its spaces. The leading space yields no empty
    // entry, and SI561910, which also stands in the IBAN column, appears once.
    EXPECT_EQ (field (old, "SELECT GROUP_CONCAT(iban ORDER BY iban) FROM iban WHERE stranka=2"), "SI561910,SI562020");
    EXPECT_EQ (field (old, "SELECT CONCAT(stevilka,' ',ime) FROM posta"), "1000 Ljubljana");
}

TEST (EarlyUpgradeChain, from2RunsToVersion6AndThenCannotGoOn)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::buildOld (db, 2,
                                   {"vinogradnik", "stranka", "parcela", "nacinplacila", "racun", "blagajna", "ddv",
                                    "ddv_klavzule", "posoda", "klet", "sorta", "opravilo", "glavna", "vino", "enota"});
    execUnchecked (db, {
                           "INSERT INTO vinogradnik(id,ime,priimek,active) VALUES(1,'Janez','Novak','1')",
                           "INSERT INTO parcela(id,ime,vinogradnik) VALUES(3,'Breg',1)",
                           "INSERT INTO racun(id,leto,zaporedna) VALUES(1,2014,9)",
                           "INSERT INTO posoda(id,oznaka) VALUES(1,'A1')",
                           "INSERT INTO opravilo(id,ime) VALUES(1,'Trgatev'),(15,'Ponudba')",
                       });

    RecordingProgress progress;
    // The steps from 2 to 6 have run and stay in place; only the way on from 6 is closed, so the
    // version remains 6.
    EXPECT_EQ (UpgradeRun::upgrade (2, progress), UpgradeRun::Outcome::cannotUpgrade);

    EXPECT_EQ (version (db), "6");
    // Expected text goes through TRANS as well, so the check holds whatever translation is
    // installed.
    EXPECT_EQ (progress.warnings, juce::StringArray (TRANS ("Napaka") + ": " + TRANS ("ERROR.MAIN.004")));
    // 39 is the distance from 2 to the current version 41. The last value 4/39 matches the four
    // versions from 2 to 6.
    EXPECT_EQ (progress.values, (std::vector<double>{-1.0, 0.0, 1.0 / 39, 2.0 / 39, 3.0 / 39, 4.0 / 39}));

    // The grower has become a customer with first and last name joined, and the parcel's
    // vinogradnik now leads to that customer.
    EXPECT_EQ (field (db, "SELECT s.ime FROM parcela AS p JOIN stranka AS s ON s.id=p.vinogradnik WHERE p.id=3"),
               "Janez Novak");
    // The reference is SI00 followed by the year and the running number: 2014 and 9 give
    // SI0020149.
    EXPECT_EQ (field (db, "SELECT sklic FROM racun WHERE id=1"), "SI0020149");
    EXPECT_EQ (rows (db, "SELECT id,besedilo FROM ddv_klavzule ORDER BY id"),
               (Rows{{"1", juce::translate ("ddv_klavzula1").toStdString()},
                     {"2", juce::translate ("ddv_klavzula2").toStdString()}}));
    EXPECT_EQ (field (db, "SELECT tipizacija FROM posoda WHERE id=1"), "1");
    // Operation 1 receives its table name and stays active, 15 has none and is switched off, and
    // 28 was not inserted above but comes from the steps. "NULL" is how rows() writes an SQL null.
    EXPECT_EQ (rows (db, "SELECT id,tabela,active FROM opravilo ORDER BY id"),
               (Rows{{"1", "trgatev", "1"}, {"15", "NULL", "0"}, {"28", "maceracija", "1"}}));
}

// Workstations that start at once on one database at version 7, together or
// each while the first runs: one of them upgrades, the others wait, find the
// database current and run nothing; the database is what one upgrade makes of
// it, table for table and row for row, and each tells what it did.
TEST (EarlyUpgradeChain, workstationsUpgradingAtOnceLeaveWhatOneUpgradeMakes)
{
    EarlyUpgradeFixture::StatementFile file (postOffices);

    TestDatabase alone (TestDatabase::Contents::empty);
    // The reference: one undisturbed upgrade, whose rows, columns and foreign keys each concurrent
    // case must reproduce.
    buildSeven (alone);
    {
        RecordingProgress progress;
        ASSERT_EQ (UpgradeRun::upgrade (7, progress), UpgradeRun::Outcome::completed);
    }
    const auto upgradedAlone = UpgradeFixture::snapshot (alone);
    const auto columnsAlone = UpgradeFixture::columnCatalogue (alone);
    const auto keysAlone = UpgradeFixture::foreignKeyCatalogue (alone);

    struct Case
    {
        const char* name;
        int workstations;
        bool othersStartWhileTheFirstRuns;
    } const cases[] = {
        {"two together", 2, false},
        {"two, the second while the first runs", 2, true},
        {"three together", 3, false},
        {"three, the others while the first runs", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        buildSeven (db);

        // Sized up front because each thread writes its own element by reference; growing the
        // vector meanwhile would move them. The initial value failed matches neither expected
        // count, so a run that reports nothing is noticed.
        std::vector<UpgradeRun::Outcome> outcomes ((size_t) c.workstations, UpgradeRun::Outcome::failed);
        std::vector<std::thread> workstations;
        const auto start = [&] (int i)
        {
            // The index is captured by value, since the parameter i is gone by the time the thread
            // may use it. outcomes outlives the threads because they are joined below.
            workstations.emplace_back (
                [&outcomes, i]
                {
                    RecordingProgress progress;
                    outcomes[(size_t) i] = UpgradeRun::upgrade (7, progress);
                });
        };
        start (0);
        if (c.othersStartWhileTheFirstRuns)
        {
            // IS_USED_LOCK gives the id of the connection holding the named lock, or null when it
            // is free, so "1" means the first workstation is inside its upgrade. The name contains
            // the database, so only this one is watched.
            const auto lockHeld = "SELECT IS_USED_LOCK('mostrel.maintenance." + db.getName() + "') IS NOT NULL";
            // Ends the wait after 30 seconds if the lock is never seen, for instance because the
            // first run failed early. The others then start anyway and the counts below decide.
            const auto end = juce::Time::getMillisecondCounter() + 30000;
            while (db.value (lockHeld) != "1" && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (5);
        }
        for (int i = 1; i < c.workstations; ++i)
            start (i);
        // Joined before the outcomes are read, and before the vector is destroyed: destroying a
        // std::thread that is still joinable ends the program.
        for (auto& w : workstations)
            w.join();

        // One completed and all the rest doneElsewhere add up to the number of workstations, which
        // leaves no room for a failed run.
        EXPECT_EQ (std::count (outcomes.begin(), outcomes.end(), UpgradeRun::Outcome::completed), 1);
        EXPECT_EQ (std::count (outcomes.begin(), outcomes.end(), UpgradeRun::Outcome::doneElsewhere),
                   c.workstations - 1);
        EXPECT_EQ (version (db), "41");
        // An empty string means no difference; otherwise the failure message shows the first one.
        EXPECT_EQ (UpgradeFixture::firstDifference (upgradedAlone, UpgradeFixture::snapshot (db)), "");
        EXPECT_EQ (UpgradeFixture::columnCatalogue (db), columnsAlone);
        EXPECT_EQ (UpgradeFixture::foreignKeyCatalogue (db), keysAlone);
    }

    // One that read version 20 before another finished: nothing runs, and a
    // step from 20 called on the upgraded database changes nothing.
    alone.pointSettingsHere();
    RecordingProgress late;
    // The 20 passed in is out of date: the database already stands at 41, and the stored version
    // decides, not the argument.
    EXPECT_EQ (UpgradeRun::upgrade (20, late), UpgradeRun::Outcome::doneElsewhere);
    // Called directly, past upgrade(), the steps have to notice by themselves that the version is
    // not theirs. They return false and leave rows and version as they were.
    EXPECT_FALSE (update_from_20_to_21());
    EXPECT_FALSE (update_from_24_to_25());
    EXPECT_EQ (version (alone), "41");
    EXPECT_EQ (UpgradeFixture::firstDifference (upgradedAlone, UpgradeFixture::snapshot (alone)), "");
    // Being late is no error, so the user gets no warning.
    EXPECT_TRUE (late.warnings.isEmpty());
}
