#pragma once

#include "data/session/TableLocks.h"
#include "tests/support/TestDatabase.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

/**
    Proves of one posting that it is stored whole or not at all. A trigger on
    every table it writes counts the rows it inserts, changes and deletes; the
    posting runs to its end and gives up before its commit, as an early return
    does, which gives the number of rows it writes; then the server refuses its
    first, its middle and its last row. After each attempt a dump of the
    written tables must be what it was and the user must have been told once,
    by the result's text or by the failure box of its screen. Then it must post once: the same rows,
    and the tables changed.
*/
struct PostingRollback
{
    struct Case
    {
        const char* name;
        std::vector<std::string> writes;   ///< every table the posting writes
        std::function<void()> setUp;       ///< run once, before the first attempt
        std::function<juce::Result()> run; ///< one attempt; the text is what the user is shown
        std::vector<int> answers = {};     ///< the answers to the questions of each attempt
        /** For a posting whose screen tells of a failure in a box (the result
            then only says it failed): that box's text, which must come once. A
            box with the reason may come before it. */
        juce::String failureBox = {};

        /** For a posting that saves its document in a section of its own first:
            a table only the posting's own section locks. Only that section's
            commit is refused; the save is stored as it was. */
        juce::String ownSectionLocks = {};
    };

    /** Runs every check on the case; failures are reported through GoogleTest. */
    static void check (TestDatabase& db, const Case& c);

    /** The tables of a posting's WRITE list (an alias names its table). */
    static std::vector<std::string> written (const TableLocks& tables);

    /** The tables as mariadb-dump writes them, without their AUTO_INCREMENT counters. */
    static std::string dump (TestDatabase& db, const std::vector<std::string>& tables);
};
