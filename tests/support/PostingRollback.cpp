#include "PostingRollback.h"

#include "data/LockedSection.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
    const char* const probe = "posting_rollback_probe";

    void installCounters (TestDatabase& db, const std::vector<std::string>& tables)
    {
        // MEMORY: the count survives the rollback of the posting it counts.
        db.exec (std::string ("CREATE TABLE IF NOT EXISTS ") + probe
                 + " (seen INT NOT NULL, refuse_at INT NOT NULL) ENGINE=MEMORY");
        db.exec (std::string ("DELETE FROM ") + probe);
        db.exec (std::string ("INSERT INTO ") + probe + " VALUES (0, 0)");

        for (auto& table : tables)
            for (auto* event : {"INSERT", "UPDATE", "DELETE"})
                db.exec ("CREATE TRIGGER " + std::string (probe) + "_" + table + "_" + event + " BEFORE " + event
                         + " ON " + table + " FOR EACH ROW BEGIN UPDATE " + probe
                         + " SET seen = seen + 1; IF (SELECT seen = refuse_at FROM " + probe
                         + ") THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END");
    }

    void removeCounters (TestDatabase& db, const std::vector<std::string>& tables)
    {
        for (auto& table : tables)
            for (auto* event : {"INSERT", "UPDATE", "DELETE"})
                db.exec ("DROP TRIGGER IF EXISTS " + std::string (probe) + "_" + table + "_" + event);
        db.exec (std::string ("DROP TABLE IF EXISTS ") + probe);
    }

    int rowsSeen (TestDatabase& db)
    {
        return std::stoi (db.value (std::string ("SELECT seen FROM ") + probe));
    }

    void refuseRow (TestDatabase& db, int row)
    {
        db.exec (std::string ("UPDATE ") + probe + " SET seen = 0, refuse_at = " + std::to_string (row));
    }
} // namespace

std::string PostingRollback::dump (TestDatabase& db, const std::vector<std::string>& tables)
{
    const auto& server = TestDatabase::server();
    juce::StringArray args;
    for (auto argument :
         {juce::String ("mariadb-dump"), juce::String ("--no-defaults"), juce::String ("--skip-dump-date"),
          juce::String ("--skip-triggers"), juce::String ("--skip-comments"), juce::String ("--order-by-primary"),
          "--socket=" + juce::String (server.socket), "--user=" + juce::String (server.user),
          "--password=" + juce::String (server.password), juce::String (db.getName())})
        args.add (argument);
    for (auto& table : tables)
        args.add (table);

    juce::ChildProcess process;
    if (!process.start (args, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "mariadb-dump did not start";
        return {};
    }
    const auto text = process.readAllProcessOutput().toStdString();
    EXPECT_EQ (process.getExitCode(), 0u) << "mariadb-dump failed";
    return std::regex_replace (text, std::regex (" AUTO_INCREMENT=[0-9]+"), "");
}

void PostingRollback::check (TestDatabase& db, const Case& c)
{
    SCOPED_TRACE (c.name);
    c.setUp();
    installCounters (db, c.writes);
    const auto before = dump (db, c.writes);

    auto refusedAttempt = [&] (const std::string& how)
    {
        SCOPED_TRACE (how);
        const auto result = c.run();
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << "the user is told why";
        EXPECT_EQ (dump (db, c.writes), before) << "nothing of the posting is stored";
    };

    // The whole posting runs and gives up before its commit, as an early return does.
    LockedSection::refuseCommitsForTesting (true);
    refusedAttempt ("commit refused");
    LockedSection::refuseCommitsForTesting (false);
    const int written = rowsSeen (db);
    ASSERT_GT (written, 0) << "the posting writes no row of the tables named";

    for (int row : {1, (written + 1) / 2, written})
    {
        refuseRow (db, row);
        refusedAttempt ("row " + std::to_string (row) + " of " + std::to_string (written) + " refused");
    }

    refuseRow (db, 0);
    const auto result = c.run();
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (rowsSeen (db), written) << "the next run posts once";
    EXPECT_NE (dump (db, c.writes), before);
    removeCounters (db, c.writes);
}
