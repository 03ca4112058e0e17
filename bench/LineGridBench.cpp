/*
    One refresh of the line grid of a document of 2 000 lines (the sign rule,
    the totals, the stock check and the table's rows, what every edited cell
    costs) against building the same result tree from the grid's own rows,
    the least any pass over the lines costs. A refresh is meant to stay within
    a small multiple of the tree build: it must never visit the lines once per
    line, and it aims at most at 1.5 times the tree build (exit status 1
    above that).

    It needs a server it may create a database on; the test kit's private one:

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info xvfb-run -a <build>/bench/line_grid_bench [lines]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "data/DatabaseSchema.h"
#include "data/SQLtoXml.h"
#include "data/SettingsStore.h"
#include "invoices/PregledBazePostavka.h"

#include "BenchServer.h"

#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point from)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - from).count();
    }

    /** The best of a few runs: the machine is shared. */
    template <typename Run> double best (int runs, Run&& run)
    {
        double fastest = 1e300;
        for (int i = 0; i < runs; ++i)
        {
            const auto start = Clock::now();
            run();
            fastest = std::min (fastest, millisecondsSince (start));
        }
        return fastest;
    }
} // namespace

int main (int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi (argv[1]) : 2000;

    auto info = readBenchServerInfo();
    if (info.empty())
    {
        std::fprintf (stderr,
                      "set MOSTREL_TEST_DB_INFO to the server.info of a test server (see the top of this file)\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Logger::setCurrentLogger (nullptr);

    // A settings store of its own: the bench never touches the user's settings.
    const auto settingsFolder = juce::File::createTempFile ("bench-settings");
    settingsFolder.createDirectory();
    SettingsStore::install (std::make_unique<SettingsStore> (settingsFolder.getChildFile ("Mostrel.settings")));
    auto& settings = SettingsStore::current();
    settings.setValue ("dbhost", juce::String (info["host"]));
    settings.setValue ("dbport", juce::String (info["port"]));
    settings.setValue ("dbuser", juce::String (info["user"]));
    settings.setValue ("dbpassword", juce::String (info["password"]));
    settings.setValue ("dbname", "mostrel_grid_bench");

    MySQLtoXml::libraryInit();
    MYSQL* bare = mysql_init (nullptr);
    mysql_options (bare, MYSQL_SET_CHARSET_NAME, "utf8");
    if (mysql_real_connect (bare, info["host"].c_str(), info["user"].c_str(), info["password"].c_str(), nullptr,
                            (unsigned int) std::stoul (info["port"]), nullptr, 0)
        == nullptr)
    {
        std::fprintf (stderr, "cannot connect: %s\n", mysql_error (bare));
        return 2;
    }

    auto run = [bare] (const std::string& sql)
    {
        if (mysql_query (bare, sql.c_str()) != 0)
        {
            std::fprintf (stderr, "%s\n  %s\n", mysql_error (bare), sql.c_str());
            std::exit (2);
        }
        if (MYSQL_RES* r = mysql_store_result (bare))
            mysql_free_result (r);
    };
    run ("DROP DATABASE IF EXISTS mostrel_grid_bench");
    run ("CREATE DATABASE mostrel_grid_bench DEFAULT CHARACTER SET utf8");
    run ("USE mostrel_grid_bench");
    {
        SQLtoXml creator;
        if (!DatabaseSchema::createIn (creator))
        {
            std::fprintf (stderr, "the schema could not be created: %s\n", creator.getLastError().toRawUTF8());
            return 2;
        }
    }

    // Partners at home, in another member state and outside the EU, registered or not.
    run ("INSERT INTO racun (id, tip, metoda, status) VALUES (1, 0, 1, 10)");
    run ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) "
         "SELECT 1, ELT(1 + seq % 3, 5, 6, 101), 1, CONCAT('L', seq), 'x', 1 + seq % 5, ROUND((seq % 1000) / 7, 2), "
         "seq % 3, ELT(1 + seq % 2, 7, 3) FROM seq_1_to_"
         + std::to_string (lines));

    bool withinAim = false;
    {
        PregledBazePostavka grid (nullptr, 1);
        grid.setEditMode (1);
        grid.reloadPostavke();

        const double refreshMs = best (5, [&] { grid.updateTableContent(); });
        const double treeMs = best (5,
                                    [&]
                                    {
                                        SQLtoXml copy;
                                        copy.copyData (grid.getRoot());
                                    });

        std::printf ("%d lines: tree build %8.2f ms, refresh %8.2f ms, %6.1f x the tree build (aim at most 1.5)\n",
                     grid.getNumRows(), treeMs, refreshMs, refreshMs / treeMs);
        withinAim = refreshMs <= 1.5 * treeMs;
    }

    run ("DROP DATABASE mostrel_grid_bench");
    mysql_close (bare);
    SettingsStore::install (nullptr);
    settingsFolder.deleteRecursively();
    return withinAim ? 0 : 1;
}
