#pragma once

#include "tests/support/TestDatabase.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

/**
    Proves of one posting that it is stored whole or not at all. The posting
    runs once with its commit refused, which also counts the rows it writes,
    then once each with the server refusing its first, its middle and its last
    row; every time a dump of the tables it writes must be what it was, and
    the user must be told why. Then it must post once, writing the same rows.

    The rows are counted by triggers on the written tables that keep their
    count in a table outside any transaction.
*/
struct PostingRollback
{
    struct Case
    {
        const char* name;
        std::vector<std::string> writes;   ///< every table the posting writes
        std::function<void()> setUp;       ///< run once, before the first attempt
        std::function<juce::Result()> run; ///< one attempt; the text is what the user is shown
    };

    /** Runs every check on the case; failures are reported through GoogleTest. */
    static void check (TestDatabase& db, const Case& c);

    /** The tables as mariadb-dump writes them, without their AUTO_INCREMENT counters. */
    static std::string dump (TestDatabase& db, const std::vector<std::string>& tables);
};
