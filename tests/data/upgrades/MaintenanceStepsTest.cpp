/*
 * Tests the maintenance steps that repair stored data from level 0 to level 3, separately from the
 * schema version. Each test builds a version 38 database, sets the maintenance level, adds rows
 * chosen for single rules, runs a step and compares the rows and the new level. The steps take no
 * database argument, and a recording progress object stands in for the user interface. The last
 * test runs the whole maintenance on two threads and compares the result with that of a single
 * run.
 */
#include "UpgradeFixture.h"

#include "data/upgrades/MaintenanceSteps.h"
#include "data/upgrades/UpgradeProgress.h"
#include "data/upgrades/UpgradeRun.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;

namespace
{
    // Waits and messages do nothing, so a step runs through without delay; only the progress
    // values and the stop checks are kept.
    struct RecordedProgress : UpgradeProgress
    {
        std::vector<double> values;
        // With 2, the first two checks answer no and the third yes; with 0 the first one already
        // stops. The default of -1 never stops and does not count the checks either.
        int stopBeforeCheck = -1; // the stop request is seen from this check on
        int checks = 0;

        void setProgress (double f) override { values.push_back (f); }
        void setStatus (const juce::String&) override {}
        void pause (int) override {}
        bool stopRequested() override { return stopBeforeCheck >= 0 && ++checks > stopBeforeCheck; }
        void showWarning (const juce::String&, const juce::String&) override {}
    };

    // The level is set by hand because a step expects the data of the level it starts from,
    // whatever level the fixture was built with.
    void buildAtLevel (TestDatabase& db, int level)
    {
        UpgradeFixture::build (db, 38, {"artikel", "posoda", "iban", "stranka", "drzava", "sorta", "tipizacija"});
        db.exec ("UPDATE settings SET val_i=" + std::to_string (level) + " WHERE ime='dbmanteinance'");
    }

    std::string level (TestDatabase& db)
    {
        return field (db, "SELECT val_i FROM settings WHERE ime='dbmanteinance'");
    }

    // Joins the fields with bars, so an empty field shows as nothing between two bars and differs
    // from NULL. This needs a non-empty ime, as no bar is written while the text is still empty.
    // An unknown id makes at(0) throw, which fails the test.
    std::string partner (TestDatabase& db, int id)
    {
        const auto r =
            db.rows ("SELECT ime,dolgoime,ulica,hisnast,hisnastdod FROM stranka WHERE id=" + std::to_string (id));
        std::string text;
        for (const auto& v : r.at (0))
            text += (text.empty() ? "" : "|") + (v ? *v : std::string ("NULL"));
        return text;
    }

    void addPartnersForTidying (TestDatabase& db)
    {
        // Each row stands for one case. Article 10 points at vessel 3 with tipizacija 6, article
        // 11 at a vessel that does not exist, and article 12 has another tip and must stay as it
        // is. The doubled backslashes reach the server as escapes, which turns them into real line
        // breaks in the names.
        execUnchecked (
            db, {
                    "INSERT INTO posoda(id,oznaka,tipizacija) VALUES(3,'S1',6)",
                    "INSERT INTO artikel(id,ime,link,link2,tip) VALUES(10,'v posodi',3,0,4),(11,'brez "
                    "posode',99,5,4),(12,'drugo',3,7,2)",
                    "INSERT INTO iban(id,stranka,banka,iban,active) VALUES(2,1,1,' si12 3456-7890 1234 567 ',1)",
                    "INSERT INTO stranka(id,ime,dolgoime,ulica,hisnast,hisnastdod,drzava,davcna,tipdavka) VALUES"
                    "(10,'Vinska  klet\\r\\nNovak','A   B','Glavna cesta 12a','','',185,'',0),"
                    "(11,'x','x','Cesta 4. julija 5 b',NULL,NULL,185,'',0),"
                    "(12,'x','x','Trg 2/b','','',185,'',0),"
                    "(13,'x','x','Ulica 7','','',185,'',0),"
                    "(14,'x','x','12 Main','','',185,'',0),"
                    "(15,'x','x','Brez stevilke','','',185,'',0),"
                    "(16,'x','x','Polje 3','5','',185,'',0),"
                    "(17,'x','x','Glavna 12 pri cerkvi','','',185,'',0),"
                    "(18,'Tuja\\nfirma','x','Main Street 4','','',57,'',0),"
                    "(20,'t','t','','','',185,'123',5),(21,'t','t','','','',185,'',5),(22,'t','t','','','',185,'',1),"
                    "(23,'t','t','','','',185,'123',NULL),(24,'t','t','','','',185,NULL,5)",
                });
    }
} // namespace

TEST (MaintenanceSteps, from0RepairsLinksAccountsNamesAddressesAndTaxKinds)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildAtLevel (db, 0);
    addPartnersForTidying (db);
    LogCapture log;
    RecordedProgress progress;

    ASSERT_EQ (manteinance_from_0_to_1 (progress, 300), StepOutcome::done);

    // Article 10 takes the 6 of its vessel, 11 loses its 5 because vessel 99 does not exist, and
    // 12 keeps its 7.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(id,':',link2 ORDER BY id) FROM artikel WHERE id>=10"), "10:6,11:0,12:7");
    EXPECT_EQ (field (db, "SELECT iban FROM iban WHERE id=2"), "SI12345678901234567");

    // Two blanks become one, but the three in 'A   B' become two: pairs are replaced in a single
    // pass that is not repeated.
    EXPECT_EQ (partner (db, 10), "Vinska klet Novak|A  B|Glavna cesta|12|a");
    // The house number runs from the first digit to the last, so "4. julija 5" stays together and
    // only "b" is the suffix.
    EXPECT_EQ (partner (db, 11), "x|x|Cesta|4. julija 5|b");
    EXPECT_EQ (partner (db, 12), "x|x|Trg|2|/b");
    EXPECT_EQ (partner (db, 13), "x|x|Ulica|7|");
    // Addresses that stay whole: 14 starts with a digit and would leave no street, 15 has no
    // digit, and 16 already has a house number.
    EXPECT_EQ (partner (db, 14), "x|x|12 Main||");
    EXPECT_EQ (partner (db, 15), "x|x|Brez stevilke||");
    EXPECT_EQ (partner (db, 16), "x|x|Polje 3|5|");
    // The suffix would not fit its column: the address stays whole.
    EXPECT_EQ (partner (db, 17), "x|x|Glavna 12 pri cerkvi||");
    // Same shape as 'Ulica 7', yet not split: this partner has drzava 57, the split ones have 185.
    EXPECT_EQ (partner (db, 18), "Tuja\nfirma|x|Main Street 4||");
    EXPECT_TRUE (log.contains ("popravljam naslov:10. ulica prej:Glavna cesta 12a->Glavna cesta/12/a"));

    // A tipdavka of 5 becomes 1 with a tax number (20) and 0 with an empty one (21), and the 1 of
    // partner 22 becomes 0 for the same reason. A NULL on either side leaves the row alone (23,
    // 24).
    EXPECT_EQ (
        field (db, "SELECT GROUP_CONCAT(id,':',COALESCE(tipdavka,'NULL') ORDER BY id) FROM stranka WHERE id>=20"),
        "20:1,21:0,22:0,23:NULL,24:5");

    // Phase k shows k/300 before it runs; the loops show their row fractions.
    const std::vector<double> phases{1.0 / 300, 2.0 / 300, 3.0 / 300, 4.0 / 300, 5.0 / 300};
    // The limit of 0.02 is 6/300, just above the last phase. It separates the phases from the row
    // fractions only while a loop has at most 50 rows, so larger test data would need another
    // limit.
    std::vector<double> seen;
    for (auto v : progress.values)
        if (v < 0.02)
            seen.push_back (v);
    EXPECT_EQ (seen, phases);
    EXPECT_DOUBLE_EQ (progress.values.back(), 5.0 / 300);
    EXPECT_EQ (level (db), "1");
}

TEST (MaintenanceSteps, from0StoppedBeforeAPhaseChangesNothing)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildAtLevel (db, 0);
    addPartnersForTidying (db);
    RecordedProgress progress;
    progress.stopBeforeCheck = 2; // phases 1 and 2 run, phase 3 sees the stop

    // Two phases have already run when the stop is seen, yet the account, the link and the level
    // must be as before, so that a later run can start from level 0 again.
    EXPECT_EQ (manteinance_from_0_to_1 (progress, 300), StepOutcome::stopped);

    EXPECT_EQ (field (db, "SELECT iban FROM iban WHERE id=2"), " si12 3456-7890 1234 567 ");
    EXPECT_EQ (field (db, "SELECT link2 FROM artikel WHERE id=10"), "0");
    EXPECT_EQ (level (db), "0");
}

TEST (MaintenanceSteps, from1SwapsRedAndBlueAndKeepsTheAlpha)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildAtLevel (db, 1);
    // The rows of the fixture are removed so that the result lists just these three. In
    // hexadecimal 16777011 is FFFF33 and becomes 33FFFF (3407871); 13369344 is CC0000 and becomes
    // 0000CC (204).
    execUnchecked (db,
                   {"DELETE FROM sorta",
                    "INSERT INTO sorta(id,sorta,barva) VALUES(1,'w',16777011),(2,'r',13369344),(3,'opaque',-3407872)"});

    ASSERT_EQ (manteinance_from_1_to_2(), StepOutcome::done);

    // 0xFFCC0000 (opaque red) becomes 0xFF0000CC.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(barva ORDER BY id) FROM sorta"), "3407871,204,-16777012");
    EXPECT_EQ (level (db), "2");
}

TEST (MaintenanceSteps, from2RewritesTheActivePartnersTaxNumbers)
{
    TestDatabase db (TestDatabase::Contents::empty);
    buildAtLevel (db, 2);
    execUnchecked (db,
                   {
                       "INSERT INTO stranka(id,ime,drzava,davcna,tipdavka,active) VALUES"
                       "(10,'a',12,'U 123 456 78',1,1),(11,'b',12,'U 123 456 78',1,0),(12,'c',185,'SI12345678',1,1),"
                       "(13,'d',185,'SI 1234 5678',0,1)",
                   });
    LogCapture log;
    RecordedProgress progress;

    ASSERT_EQ (manteinance_from_2_to_3 (progress), StepOutcome::done);

    // Partner 10 gets AT in front and loses its blanks, 11 is not active and stays, 12 is already
    // in order. Partner 13 has tipdavka 0 and loses only its SI prefix; the blank inside the
    // number remains.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(id,':',davcna ORDER BY id) FROM stranka WHERE id>=10"),
               "10:ATU12345678,11:U 123 456 78,12:SI12345678,13:1234 5678");
    // A number already in its normal form gets no statement.
    EXPECT_EQ (log.count ("UPDATE stranka SET davcna="), 2);
    EXPECT_DOUBLE_EQ (progress.values.back(), 1.0);
    EXPECT_EQ (level (db), "3");
}

// Two workstations start the maintenance of one database at once: one runs
// it, the other waits, finds the data at the current level and runs nothing;
// every variety colour is swapped once, as one maintenance swaps it.
TEST (MaintenanceSteps, twoMaintenanceRunsAtOnceRepairTheDataOnce)
{
    const auto build = [] (TestDatabase& db)
    {
        buildAtLevel (db, 0);
        addPartnersForTidying (db);
        execUnchecked (
            db, {"DELETE FROM sorta", "INSERT INTO sorta(id,sorta,barva) VALUES(1,'w',16777011),(2,'r',13369344)"});
    };
    TestDatabase alone (TestDatabase::Contents::empty);
    build (alone);
    {
        RecordedProgress progress;
        ASSERT_EQ (UpgradeRun::maintain (0, progress), UpgradeRun::Outcome::completed);
    }
    // This snapshot is the yardstick for the parallel run. The colours are checked as well,
    // because swapping twice would restore 16777011 and 13369344 and so look like no swap at all.
    const auto maintainedAlone = UpgradeFixture::snapshot (alone);
    ASSERT_EQ (field (alone, "SELECT GROUP_CONCAT(barva ORDER BY id) FROM sorta"), "3407871,204");

    TestDatabase db (TestDatabase::Contents::empty);
    build (db);
    // Starts as failed, so a thread that never stores its outcome shows up in the comparison. Each
    // thread writes only its own element, and they are read after both joins.
    UpgradeRun::Outcome outcomes[2]{UpgradeRun::Outcome::failed, UpgradeRun::Outcome::failed};
    std::thread workstations[2];
    // The index is captured by value because the loop variable changes while the threads run; the
    // array is captured by reference and outlives them.
    for (int i = 0; i < 2; ++i)
        workstations[i] = std::thread (
            [&outcomes, i]
            {
                RecordedProgress progress;
                outcomes[i] = UpgradeRun::maintain (0, progress);
            });
    for (auto& w : workstations)
        w.join();

    // Either thread may come first, so the outcomes are compared as a set. Two equal outcomes
    // would collapse into one element and fail.
    EXPECT_EQ (std::set<UpgradeRun::Outcome> (std::begin (outcomes), std::end (outcomes)),
               (std::set<UpgradeRun::Outcome>{UpgradeRun::Outcome::completed, UpgradeRun::Outcome::doneElsewhere}));
    EXPECT_EQ (UpgradeFixture::firstDifference (maintainedAlone, UpgradeFixture::snapshot (db)), "");
    EXPECT_EQ (level (db), "3");
}
