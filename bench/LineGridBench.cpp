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

#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/PregledBazePostavka.h"

#include "BenchDatabase.h"

#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace
{
    using Clock = BenchClock;

} // namespace

int main (int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi (argv[1]) : 2000;

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Logger::setCurrentLogger (nullptr);

    BenchDatabase db ("mostrel_grid_bench");
    auto run = [&db] (const std::string& sql) { db.run (sql); };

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

    return withinAim ? 0 : 1;
}
