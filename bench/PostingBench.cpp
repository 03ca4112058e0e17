/*
    2 000 postings of one journal row and two wine movements each (out of one
    vessel, into another), made through Glavna and WineTransfer under their
    table locks, against the same rows written with the bare client library in
    one transaction per posting, on the same server in the same run. Prints the
    ratio and how long one posting holds its locks, which is how long another
    workstation waits for those tables.

    It needs a server it may create a database on; the test kit's private one:

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info <build>/bench/posting_bench [postings]
        tests/support/testdb.sh stop /tmp/benchdb

    Exit status 1 when, in the median round, the postings take more than twice
    the bare writes.
*/

#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "data/schema/DatabaseSchema.h"
#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include "BenchDatabase.h"

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** Log lines are not what is measured; it only counts the round trips the
        data layer makes (a batch of statements is one). It runs inside the
        timed postings, so it looks at the raw text: a search of juce::String,
        character by character over lines as long as the lock statement, cost
        as much as half of the client's own work. */
    struct CountingLogger : juce::Logger
    {
        void logMessage (const juce::String& line) override
        {
            const char* text = line.toRawUTF8();
            const char* tag = std::strstr (text, "<MySQLtoXml::");
            if (tag == nullptr)
                return;
            tag += std::strlen ("<MySQLtoXml::");
            const bool statement = std::strncmp (tag, "sqlQueryNA> ", 12) == 0
                                   || std::strncmp (tag, "sqlFetch> ", 10) == 0
                                   || std::strncmp (tag, "sqlBatch> ", 10) == 0;
            if (statement && std::strstr (tag, "> query returned") == nullptr
                && std::strstr (tag, "> SQL error") == nullptr)
                ++statements;
        }

        std::atomic<long> statements{0};
    };

    double microsecondsBetween (Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::micro> (to - from).count();
    }

    double percentile (std::vector<double> v, double p)
    {
        std::sort (v.begin(), v.end());
        return v[std::min (v.size() - 1, (size_t) (p * (double) v.size()))];
    }
} // namespace

int main (int argc, char** argv)
{
    const int postings = argc > 1 ? std::atoi (argv[1]) : 2000;
    const int rounds = 10; // the two sides take turns, so drift of the machine hits both alike

    juce::ScopedJuceInitialiser_GUI juce;
    CountingLogger counter;
    juce::Logger::setCurrentLogger (&counter);

    BenchDatabase db ("mostrel_posting_bench");
    MYSQL* bare = db.bare;
    auto run = [&db] (const std::string& sql) { db.run (sql); };

    // Two vessels, one wine, plenty of it in the first and a row of it in the second.
    run ("INSERT INTO klet (id, ime) VALUES (1, 'Klet')");
    run ("INSERT INTO posoda (id, klet, volumen, oznaka, tipizacija) VALUES (1, 1, 1e7, 'A', 1), (2, 1, 1e7, 'B', 1)");
    run ("INSERT INTO vino (id, parcela, sorta, letnik) VALUES (1, 1, 1, 2024)");
    run ("INSERT INTO zaloga (posoda, vino, volumen) VALUES (1, 1, 1000000), (2, 1, 0.01)");

    auto data = std::make_unique<SQLtoXml>();
    data->sqlQueryNA ("DO 1"); // connect before timing
    std::vector<double> held;
    held.reserve ((size_t) postings);
    double oursUs = 0, bareUs = 0;
    std::vector<double> roundRatios;
    int failures = 0;
    double statementsPerPosting = 0;

    const int perRound = postings / rounds;
    for (int round = 0; round < rounds; ++round)
    {
        const long statementsBefore = counter.statements;
        auto start = Clock::now();
        for (int i = 0; i < perRound; ++i)
        {
            TableLocks tables;
            WineTransfer::addLockTables (tables);
            Glavna::addLockTables (tables);
            const auto locked = Clock::now();
            LockedSection section (*data, tables);
            bool ok = section.isLocked();
            Glavna journal;
            const int id = ok ? journal.vknjizi (data.get(), DateTime ("2025-10-01"), 9, "pretok") : 0;
            WineTransfer wine (id, data.get());
            ok = id > 0 && wine.transfer (2, 1, 1.25, 1, 0) && wine.transfer (1, 2, 1.25, 1, 0);
            ok = ok && section.commit();
            held.push_back (microsecondsBetween (locked, Clock::now()));
            failures += ok ? 0 : 1;
        }
        const double oursRoundUs = microsecondsBetween (start, Clock::now());
        oursUs += oursRoundUs;
        statementsPerPosting = (double) (counter.statements - statementsBefore) / perRound;

        // What a hand-written posting needs: the rows, in one transaction.
        const auto host = std::to_string (std::max (1, data->sqlQueryOneInt ("SELECT MAX(id) FROM host")));
        start = Clock::now();
        for (int i = 0; i < perRound; ++i)
        {
            run ("START TRANSACTION");
            run ("INSERT INTO glavna(opravilo,datum,dt,opomba,stranka,host) VALUES('9','2025-10-01',NOW(),'pretok',1,"
                 + host + ")");
            const auto id = std::to_string (mysql_insert_id (bare));
            run ("UPDATE zaloga SET volumen=ROUND(volumen-1.25,2) WHERE posoda=1 AND vino=1");
            run ("INSERT INTO pretok(glavna,posoda,smer,volumen,vino) VALUES('" + id + "','1','2','1.25','1')");
            run ("UPDATE zaloga SET volumen=ROUND(volumen+1.25,2) WHERE posoda=2 AND vino=1");
            run ("INSERT INTO pretok(glavna,posoda,smer,volumen,vino) VALUES('" + id + "','2','1','1.25','1')");
            run ("COMMIT");
        }
        const double bareRoundUs = microsecondsBetween (start, Clock::now());
        bareUs += bareRoundUs;
        roundRatios.push_back (oursRoundUs / bareRoundUs);
    }

    const int done = perRound * rounds;
    const double ratio = percentile (roundRatios, 0.5);
    std::printf ("postings %d (%d rounds, the sides taking turns), failed %d\n", done, rounds, failures);
    std::printf ("bare client library, one transaction each: %8.1f ms  %7.1f us per posting\n", bareUs / 1000,
                 bareUs / done);
    std::printf ("Glavna + WineTransfer under their locks:   %8.1f ms  %7.1f us per posting\n", oursUs / 1000,
                 oursUs / done);
    std::printf ("ratio postings / bare, median of rounds:   %8.2f (aim at most 2), of the totals %.2f\n", ratio,
                 oursUs / bareUs);
    std::printf ("round trips per posting:                   %8.1f , bare 7\n", statementsPerPosting);
    std::printf ("locks held per posting (lock to unlock):   median %.1f us, 99%% %.1f us, longest %.1f us\n",
                 percentile (held, 0.5), percentile (held, 0.99), percentile (held, 1.0));
    std::printf ("stock check: %s L in A, %s L in B\n",
                 data->sqlQueryOneString ("SELECT volumen FROM zaloga WHERE posoda=1").toRawUTF8(),
                 data->sqlQueryOneString ("SELECT volumen FROM zaloga WHERE posoda=2").toRawUTF8());
    data.reset();

    juce::Logger::setCurrentLogger (nullptr);
    return failures == 0 && ratio <= 2.0 ? 0 : 1;
}
