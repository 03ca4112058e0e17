/*
    Dump and restore of a database with 1 000 000 rows, against mariadb-dump and
    the mariadb client on the same database in the same run. Prints the ratios
    (ours / theirs); the aim is at most 1.5 for the dump and 1.0 for the restore,
    which the client loads both from our file and from mariadb-dump's.

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info <build>/bench/dump_bench [rows [turns]]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "data/dump/DatabaseDump.h"
#include "data/session/SQLtoXml.h"

#include "BenchDatabase.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
    struct QuietLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    template <typename F> double seconds (F&& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    bool runClient (const juce::StringArray& args, const juce::File& stdoutFile = {})
    {
        juce::ChildProcess p;
        if (!p.start (args, juce::ChildProcess::wantStdOut))
            return false;
        std::unique_ptr<juce::FileOutputStream> out;
        if (stdoutFile != juce::File())
        {
            stdoutFile.deleteFile();
            out = std::make_unique<juce::FileOutputStream> (stdoutFile);
        }
        char buffer[1 << 16];
        for (int n; (n = p.readProcessOutput (buffer, sizeof (buffer))) > 0;)
            if (out != nullptr)
                out->write (buffer, (size_t) n);
        p.waitForProcessToFinish (-1);
        return p.getExitCode() == 0;
    }
} // namespace

int main (int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi (argv[1]) : 1000000;
    const int turns = argc > 2 ? juce::jmax (1, std::atoi (argv[2])) : 3;

    juce::ScopedJuceInitialiser_GUI juce;
    QuietLogger quiet;
    juce::Logger::setCurrentLogger (&quiet);
    auto bench = std::make_unique<BenchDatabase> ("bench_dump", false);
    auto info = readBenchServerInfo();
    const auto& folder = bench->getFolder();

    {
        SQLtoXml db;
        db.sqlQueryNA (
            "CREATE TABLE rows_table (id INT PRIMARY KEY, qty DECIMAL(12,2), day DATE, label VARCHAR(40), note TEXT)");
        db.sqlQueryNA ("INSERT INTO rows_table SELECT seq, seq / 7, DATE_ADD('2020-01-01', INTERVAL seq % 2000 DAY), "
                       "CONCAT('Vino ', seq), IF(seq % 3 = 0, NULL, CONCAT('opomba \\'', seq, '\\' \xC5\xA1'))"
                       " FROM seq_1_to_"
                       + juce::String (rows));
    }

    const auto ours = folder.getChildFile ("ours.db"), theirs = folder.getChildFile ("theirs.sql");
    juce::StringArray common{"--no-defaults", "-h", info["host"], "-P",
                             info["port"],    "-u", info["user"], "--password=" + juce::String (info["password"])};

    const double ourDump = seconds (
        [&]
        {
            SQLtoXml db;
            DatabaseDump::backup (db, ours);
        });
    auto dumpArgs = common;
    dumpArgs.insert (0, "mariadb-dump");
    dumpArgs.add ("bench_dump");
    const double theirDump = seconds ([&] { runClient (dumpArgs, theirs); });

    const auto clientLoad = [&] (const juce::File& file)
    {
        auto loadArgs = common;
        loadArgs.insert (0, "mariadb");
        loadArgs.addArray ({"bench_dump", "-e", "source " + file.getFullPathName()});
        return seconds ([&] { runClient (loadArgs); });
    };

    std::printf ("%d rows: dump %.2f s against mariadb-dump %.2f s, ratio %.2f\n", rows, ourDump, theirDump,
                 ourDump / theirDump);

    // The restores by turns, the order reversed every other turn (each load
    // inherits the table of the one before it), and the median of each
    // turn's ratios, which a drift of a shared machine between turns does
    // not carry.
    std::vector<double> sameFile, dumpToolsFile;
    for (int turn = 0; turn < turns; ++turn)
    {
        double ourRestore = 0, ourCpu = 0, clientOnOurs = 0, clientOnTheirs = 0;
        const auto restoreOurs = [&]
        {
            // The restore's own work (reading, checking, decoding the rows), apart from the server's.
            juce::String problem;
            bool restored = false;
            const auto cpuBefore = std::clock();
            ourRestore = seconds ([&] { restored = DatabaseDump::restore (ours, &problem); });
            ourCpu = (double) (std::clock() - cpuBefore) / CLOCKS_PER_SEC;
            if (!restored)
                std::printf ("our restore failed: %s\n", problem.toRawUTF8());
        };
        if (turn % 2 == 0)
        {
            restoreOurs();
            clientOnOurs = clientLoad (ours);
            clientOnTheirs = clientLoad (theirs);
        }
        else
        {
            clientOnTheirs = clientLoad (theirs);
            clientOnOurs = clientLoad (ours);
            restoreOurs();
        }
        sameFile.push_back (ourRestore / clientOnOurs);
        dumpToolsFile.push_back (ourRestore / clientOnTheirs);
        std::printf ("%d rows, turn %d: restore %.2f s (%.2f s of processor time here) against mariadb on the same "
                     "file %.2f s, ratio %.2f, and on mariadb-dump's file %.2f s, ratio %.2f\n",
                     rows, turn + 1, ourRestore, ourCpu, clientOnOurs, sameFile.back(), clientOnTheirs,
                     dumpToolsFile.back());
    }
    const auto median = [] (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf ("%d rows: restore against mariadb, median ratio over %d turns: %.2f on the same file, %.2f on "
                 "mariadb-dump's file\n",
                 rows, turns, median (sameFile), median (dumpToolsFile));

    bench.reset();
    juce::Logger::setCurrentLogger (nullptr);
    MySQLtoXml::libraryEnd();
    return 0;
}
