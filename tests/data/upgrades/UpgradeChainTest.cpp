#include "UpgradeFixture.h"

#include "data/upgrades/UpgradeProgress.h"
#include "data/upgrades/UpgradeRun.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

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
