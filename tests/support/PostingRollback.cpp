#include "PostingRollback.h"

#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

std::vector<std::string> PostingRollback::written (const TableLocks& tables)
{
    std::vector<std::string> names;
    for (auto& lock : tables.getWriteLocks())
    {
        const auto table = lock.upToFirstOccurrenceOf (" ", false, false).toStdString();
        if (std::find (names.begin(), names.end(), table) == names.end())
            names.push_back (table);
    }
    return names;
}

std::string PostingRollback::dump (TestDatabase& db, const std::vector<std::string>& tables)
{
    const auto& server = TestDatabase::server();
    juce::StringArray args;
    for (auto argument :
         {juce::String ("mariadb-dump"), juce::String ("--no-defaults"), juce::String ("--skip-dump-date"),
          juce::String ("--skip-triggers"), juce::String ("--skip-comments"), juce::String ("--order-by-primary"),
          "--host=" + juce::String (server.host), "--port=" + juce::String (server.port),
          "--user=" + juce::String (server.user), "--password=" + juce::String (server.password),
          juce::String (db.getName())})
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

namespace
{
    /** Triggers on the written tables for as long as it lives: they count the
        rows of a posting's connection (in a user variable, as the postings'
        LOCK TABLES leaves no other table to count in) and can refuse one. */
    class RowRefusal
    {
    public:
        RowRefusal (TestDatabase& database, const std::vector<std::string>& tables) : db (database)
        {
            for (auto& table : tables)
                for (auto event : {"INSERT", "UPDATE", "DELETE"})
                    triggers.push_back ({table, event});
            refuseRow (0);
        }

        ~RowRefusal()
        {
            for (auto& trigger : triggers)
                db.exec ("DROP TRIGGER IF EXISTS " + trigger.name());
        }

        /** The row of that number (from 1, 0 for none) on a fresh connection is refused. */
        void refuseRow (int row)
        {
            for (auto& trigger : triggers)
                db.exec ("CREATE OR REPLACE TRIGGER " + trigger.name() + " BEFORE " + trigger.event + " ON "
                         + trigger.table
                         + " FOR EACH ROW BEGIN SET @posting_rows = IFNULL(@posting_rows, 0) + 1; "
                           "IF @posting_rows = "
                         + std::to_string (row)
                         + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'row refused by the test'; "
                           "END IF; END");
        }

    private:
        struct Trigger
        {
            std::string table, event;
            std::string name() const { return "posting_rows_" + table + "_" + event; }
        };

        TestDatabase& db;
        std::vector<Trigger> triggers;
    };

    /** While it lives, the commit of every section (that locks the table
        given) is seen: the rows its connection wrote are noted, and with
        refuse the commit is refused. */
    class CommitWatch
    {
    public:
        CommitWatch (bool refuse, const juce::String& locking)
        {
            LockedSection::watchCommitsForTesting (
                [this, refuse, locking] (SQLtoXml& data)
                {
                    if (locking.isNotEmpty() && !data.getWriteLocks().contains (locking))
                        return true;
                    rows.push_back (data.sqlQueryOneInt ("SELECT IFNULL(@posting_rows, 0)"));
                    return !refuse;
                });
        }

        ~CommitWatch() { LockedSection::watchCommitsForTesting ({}); }

        /** The rows written before the first commit, or -1 when there was none. */
        int rowsOfFirstCommit() const { return rows.empty() ? -1 : rows.front(); }

    private:
        std::vector<int> rows;
    };

    juce::String boxTexts (const ScriptedDialogs& dialogs)
    {
        juce::StringArray texts;
        for (auto& box : dialogs.getShown())
            texts.add (box.text);
        return texts.joinIntoString (" | ");
    }

    /** How often an attempt told the user that it failed: by the result's
        text and every box, or by the screen's failure box. */
    int timesTold (const juce::Result& result, const ScriptedDialogs& dialogs, const juce::String& failureBox)
    {
        int told = failureBox.isEmpty() && result.getErrorMessage().isNotEmpty() ? 1 : 0;
        for (auto& box : dialogs.getShown())
            if (box.kind == DialogScript::Kind::message && (failureBox.isEmpty() || box.text == failureBox))
                ++told;
        return told;
    }
} // namespace

void PostingRollback::check (TestDatabase& db, const Case& c)
{
    SCOPED_TRACE (c.name);
    c.setUp();
    const auto before = dump (db, c.writes);
    RowRefusal refusal (db, c.writes);

    auto attemptFails = [&] (const std::string& how, bool refuseCommit)
    {
        SCOPED_TRACE (how);
        ScriptedDialogs dialogs;
        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        CommitWatch watch (refuseCommit, c.ownSectionLocks);
        const auto result = c.run();
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (timesTold (result, dialogs, c.failureBox), 1)
            << "the user is told once: " << result.getErrorMessage() << " / " << boxTexts (dialogs);
        EXPECT_EQ (dump (db, c.writes), before) << "nothing of the posting is stored";
        return watch.rowsOfFirstCommit();
    };

    // The whole posting runs and gives up before its commit, as an early return does.
    const int rows = attemptFails ("stopped before its commit", true);
    ASSERT_GT (rows, 0) << "the posting writes none of the tables named";

    for (int row : std::set<int>{1, (rows + 1) / 2, rows})
    {
        refusal.refuseRow (row);
        attemptFails ("row " + std::to_string (row) + " of " + std::to_string (rows) + " refused", false);
    }

    refusal.refuseRow (0);
    ScriptedDialogs dialogs;
    for (int answer : c.answers)
        dialogs.thenAnswer (answer);
    CommitWatch watch (false, c.ownSectionLocks);
    const auto result = c.run();
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage() << " (the next run posts)";
    EXPECT_EQ (watch.rowsOfFirstCommit(), rows) << "the next run posts once";
    EXPECT_NE (dump (db, c.writes), before);
}
