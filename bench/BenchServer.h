#pragma once

#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

/** The key=value lines of the test server's server.info named by
    MOSTREL_TEST_DB_INFO (host, port, user, password, socket); empty when the
    variable is not set. Header-only: each benchmark is one program. */
inline std::map<std::string, std::string> readBenchServerInfo()
{
    std::map<std::string, std::string> info;
    const char* path = std::getenv ("MOSTREL_TEST_DB_INFO");
    if (path == nullptr)
        return info;
    std::ifstream in (path);
    std::string line;
    while (std::getline (in, line))
        if (auto eq = line.find ('='); eq != std::string::npos)
            info[line.substr (0, eq)] = line.substr (eq + 1);
    return info;
}

/** Prints the server's plan of a statement, one line per table, after a caption. */
inline void printBenchPlan (MYSQL* bare, const char* caption, const std::string& sql)
{
    const auto explain = "EXPLAIN " + sql;
    if (mysql_query (bare, explain.c_str()) != 0)
    {
        std::fprintf (stderr, "%s\n  %s\n", mysql_error (bare), explain.c_str());
        return;
    }
    MYSQL_RES* result = mysql_store_result (bare);
    const unsigned int fields = mysql_num_fields (result);
    MYSQL_FIELD* names = mysql_fetch_fields (result);
    std::printf ("  plan of %s:\n", caption);
    while (MYSQL_ROW row = mysql_fetch_row (result))
    {
        std::printf ("   ");
        for (unsigned int i = 0; i < fields; ++i)
            if (row[i] != nullptr)
                std::printf (" %s=%s", names[i].name, row[i]);
        std::printf ("\n");
    }
    mysql_free_result (result);
}

using BenchClock = std::chrono::steady_clock;

/** Milliseconds since a moment of the bench's clock. */
inline double millisecondsSince (BenchClock::time_point from)
{
    return std::chrono::duration<double, std::milli> (BenchClock::now() - from).count();
}

/** The best of a few runs, in milliseconds: the machine is shared. */
template <typename Run> double best (int runs, Run&& run)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = BenchClock::now();
        run();
        fastest = std::min (fastest, millisecondsSince (start));
    }
    return fastest;
}

/** The median over rounds of the time of one run of measured against one of
    reference, the two run by turns in each round: a shared machine drifts
    between two separate best-of runs, and a ratio of those carries the drift. */
template <typename Measured, typename Reference>
double medianRatio (int rounds, Measured&& measured, Reference&& reference)
{
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i)
    {
        auto start = BenchClock::now();
        measured();
        const double ms = millisecondsSince (start);
        start = BenchClock::now();
        reference();
        ratios.push_back (ms / millisecondsSince (start));
    }
    std::sort (ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}
