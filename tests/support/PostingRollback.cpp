#include "PostingRollback.h"

#include "data/LockedSection.h"

#include <gtest/gtest.h>

#include <regex>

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

void PostingRollback::check (TestDatabase& db, const Case& c)
{
    SCOPED_TRACE (c.name);
    c.setUp();
    const auto before = dump (db, c.writes);

    // The whole posting runs and gives up before its commit, as an early return does.
    LockedSection::refuseCommitsForTesting (true);
    const auto refused = c.run();
    LockedSection::refuseCommitsForTesting (false);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().isNotEmpty()) << "the user is told why";
    EXPECT_EQ (dump (db, c.writes), before) << "nothing of the posting is stored";

    const auto result = c.run();
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage() << " (the next run posts)";
    EXPECT_NE (dump (db, c.writes), before);
}
