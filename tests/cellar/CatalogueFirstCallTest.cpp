// The process-wide catalogue is made on the first call, so this test has a
// process of its own.
#include "cellar/Opravilo.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

TEST (TheProcessWideCatalogue, twoThreadsThatAskFirstGetOneLoadedCatalogue)
{
    TestDatabase db;

    std::latch start (2);
    Opravilo* seen[2] = {};
    int sizes[2] = {};

    auto ask = [&] (int n)
    {
        start.arrive_and_wait();
        seen[n] = Opravilo::getInstance();
        sizes[n] = seen[n] != nullptr ? seen[n]->size() : -1;
    };
    std::thread first (ask, 0), second (ask, 1);
    first.join();
    second.join();

    ASSERT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (sizes[0], 31);
    EXPECT_EQ (sizes[1], 31);
    EXPECT_EQ (Opravilo::getInstance(), seen[0]);
}
