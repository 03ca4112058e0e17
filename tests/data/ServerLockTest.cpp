#include "data/session/SQLtoXml.h"
#include "data/session/ServerLock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// Two workstations configured with the database's name in different spellings
// work on one database where the server folds names, and must then take one
// lock; where it keeps case they are two databases with a lock each. Names
// past the lock's 64 characters, which go by a digest, count alike.
TEST (ServerLockTest, workstationsSpellingTheNameDifferentlyTakeOneLockWhereTheServerFoldsNames)
{
    TestDatabase db (TestDatabase::Contents::empty);
    const juce::String name (db.getName()), longName = name + juce::String::repeatedString ("_Zaloga", 10);
    struct Case
    {
        juce::String first, second;
    };
    const Case cases[] = {
        {name, name},
        {name, name.toUpperCase()},
        {name.toLowerCase(), name.toUpperCase()},
        {longName, longName.toLowerCase()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.first + " / " + c.second).toStdString());
        SQLtoXml one, two;
        ASSERT_TRUE (one.connect());
        ASSERT_TRUE (two.connect());
        ServerLock first (one, c.first), second (two, c.second);
        ASSERT_EQ (first.take (0), ServerLock::Result::taken);
        const bool oneDatabase = c.first == c.second || TestDatabase::serverFoldsNames();
        EXPECT_EQ (second.take (0), oneDatabase ? ServerLock::Result::busy : ServerLock::Result::taken);
        first.release();
        EXPECT_EQ (second.take (0), ServerLock::Result::taken);
    }
}
