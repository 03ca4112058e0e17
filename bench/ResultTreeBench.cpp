/*
    Building the result tree of a 100 000-row, 8-column query, against reading
    the same rows with the bare client library (mysql_store_result and a loop
    over mysql_fetch_row) in the same run, and the tree's memory per cell.

    It needs a server it may create a database on; the test kit's private one:

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info <build>/bench/result_tree_bench [rows [order-by]]
        tests/support/testdb.sh stop /tmp/benchdb

    Exit status 1 when the tree takes more than twice the bare read.

    Measure an optimised build (the project's default, RelWithDebInfo): built
    without optimisation the tree code runs two to three times slower while the
    client library it is compared with stays optimised, and the ratio then says
    nothing about the program. The bench says so when it finds itself built so.
*/

#include "data/session/MySQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include "BenchDatabase.h"

#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace
{
    /** Log lines are not what is measured. */
    struct QuietLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    size_t heapInUse()
    {
        return mallinfo2().uordblks;
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }
} // namespace

int main (int argc, char** argv)
{
#ifndef __OPTIMIZE__
    std::fprintf (stderr, "WARNING: built without optimisation, the figures do not describe the program\n");
#endif
    const int numRows = argc > 1 ? std::atoi (argv[1]) : 100000;
    const int rounds = 7;

    juce::ScopedJuceInitialiser_GUI juce;
    QuietLogger quiet;
    juce::Logger::setCurrentLogger (&quiet);

    BenchDatabase db ("mostrel_bench", false);
    MYSQL* bare = db.bare;
    auto run = [&db] (const std::string& sql) { db.run (sql); };
    run ("CREATE TABLE vrstica (id INT PRIMARY KEY, kolicina INT, znesek DECIMAL(12,2), cena DECIMAL(10,4), "
         "datum DATE, dobava DATE, naziv VARCHAR(40), oznaka VARCHAR(12)) ENGINE=InnoDB");
    run ("INSERT INTO vrstica SELECT seq, seq % 1000, seq * 1.25, (seq % 977) / 7, "
         "'2026-01-01' + INTERVAL (seq % 365) DAY, '2025-06-01' + INTERVAL (seq % 90) DAY, "
         "CONCAT('Artikel ', seq % 5000, ' belo'), CONCAT('A', LPAD(seq % 300, 4, '0')) FROM seq_1_to_"
         + std::to_string (numRows));

    // A second argument orders the rows (for example "datum, oznaka"), as list screens do.
    std::string query = "SELECT id, kolicina, znesek, cena, datum, dobava, naziv, oznaka FROM vrstica";
    if (argc > 2)
        query += std::string (" ORDER BY ") + argv[2];
    const juce::String treeQuery (query);

    std::vector<double> bareTimes, treeTimes, freeTimes;
    size_t touched = 0;
    double bytesPerCell = 0;

    MySQLtoXml data;
    data.sqlQueryNA ("DO 1"); // connect before timing

    for (int round = 0; round < rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        if (mysql_query (bare, query.c_str()) != 0)
        {
            std::fprintf (stderr, "%s\n", mysql_error (bare));
            return 2;
        }
        MYSQL_RES* result = mysql_store_result (bare);
        const unsigned int fields = mysql_num_fields (result);
        while (MYSQL_ROW row = mysql_fetch_row (result))
        {
            const unsigned long* lengths = mysql_fetch_lengths (result);
            for (unsigned int i = 0; i < fields; ++i)
                touched += row[i] != nullptr ? lengths[i] : 0;
        }
        mysql_free_result (result);
        bareTimes.push_back (millisecondsSince (start));

        const size_t heapBefore = heapInUse();
        start = std::chrono::steady_clock::now();
        auto tree = data.sqlFetch (treeQuery);
        treeTimes.push_back (millisecondsSince (start));
        const size_t heapAfter = heapInUse();

        if (tree == nullptr || tree->getChildByName ("DATA")->getNumChildElements() != numRows)
        {
            std::fprintf (stderr, "the tree is not complete: %s\n", data.getLastError().toRawUTF8());
            return 2;
        }
        bytesPerCell = (double) (heapAfter - heapBefore) / (numRows * 8.0);

        start = std::chrono::steady_clock::now();
        tree.reset();
        freeTimes.push_back (millisecondsSince (start));

        // The allocator tidies freed cells at its next large request; make that
        // request here, untimed, so that neither side pays for the other's
        // garbage (the memory stays with the process, as it does in the program).
        std::free (std::malloc (8192));
    }

    // The tree that every list screen keeps, with its row index.
    {
        const size_t heapBefore = heapInUse();
        data.sqlQuery (treeQuery);
        const size_t heapAfter = heapInUse();
        std::printf ("current result with row index: %.1f bytes per cell\n",
                     (double) (heapAfter - heapBefore) / (numRows * 8.0));
    }

    const double bareMs = median (bareTimes), treeMs = median (treeTimes);
    const double ratio = treeMs / bareMs;
    std::printf ("rows %d, columns 8, %d rounds (median), %zu value bytes read\n", numRows, rounds, touched / rounds);
    std::printf ("bare client library (store + fetch_row): %8.1f ms\n", bareMs);
    std::printf ("result tree (sqlFetch):                  %8.1f ms\n", treeMs);
    std::printf ("ratio tree / bare:                       %8.2f (limit 2)\n", ratio);
    std::printf ("deleting the tree:                       %8.1f ms\n", median (freeTimes));
    std::printf ("tree memory:                             %8.1f bytes per cell\n", bytesPerCell);

    juce::Logger::setCurrentLogger (nullptr);
    return ratio <= 2.0 ? 0 : 1;
}
