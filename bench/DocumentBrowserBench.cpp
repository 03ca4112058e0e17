/*
    The document browser over a winery's many years: 100 000 documents of
    five years with 300 000 lines. Three reloads (one year, about 20 000 rows;
    a document-number filter; unfiltered, the newest document only) against
    the bare MariaDB C API running the same SQL text and fetching the same
    rows, the least any browser can cost; beside them the totals of the
    one-year list and a full repaint of its rows (every row's background and
    the visible cells, into an image). The one-year reload also stands beside
    the bare read of its documents with only their own lines, and is run
    again on a database ten times larger (fifty years of the same size), where
    it must cost about the same: a list pays for what it shows. The plans of
    the statements that give document amounts are printed, and that of any
    bare query of more than a second.

    It needs a server it may create a database on; the test kit's private one:

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info xvfb-run -a <build>/bench/document_browser_bench \
            [documents] [scale of the larger database, 0 for none]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/Racun.h"
#include "invoices/RacunPlacaj.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "invoices/documents/QERTable.h"

#include "BenchDatabase.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    using Clock = BenchClock;

    void fail (MYSQL* bare, const std::string& sql)
    {
        std::fprintf (stderr, "%s\n  %s\n", mysql_error (bare), sql.c_str());
        std::exit (2);
    }

    void run (MYSQL* bare, const std::string& sql)
    {
        if (mysql_query (bare, sql.c_str()) != 0)
            fail (bare, sql);
        if (MYSQL_RES* r = mysql_store_result (bare))
            mysql_free_result (r);
    }

    // Where the bare fetch leaves its byte count, so that reading the fields is not optimised away.
    volatile size_t fetchedBytes = 0;

    /** Runs the query and reads every field of every row; returns the row count. */
    long fetchAll (MYSQL* bare, const std::string& sql)
    {
        if (mysql_query (bare, sql.c_str()) != 0)
            fail (bare, sql);
        MYSQL_RES* result = mysql_store_result (bare);
        if (result == nullptr)
            fail (bare, sql);
        long rows = 0;
        size_t bytes = 0;
        const unsigned int fields = mysql_num_fields (result);
        while (MYSQL_ROW row = mysql_fetch_row (result))
        {
            const unsigned long* lengths = mysql_fetch_lengths (result);
            for (unsigned int i = 0; i < fields; ++i)
                bytes += row[i] != nullptr ? lengths[i] : 0;
            ++rows;
        }
        mysql_free_result (result);
        fetchedBytes = bytes;
        return rows;
    }

    double compare (MYSQL* bare, PregledBazeRacun& browser, const char* name)
    {
        const double browserMs = best (3, [&] { browser.reload(); });
        const auto sql = browser.sql.toStdString();
        long rows = 0;
        const double bareMs = best (3, [&] { rows = fetchAll (bare, sql); });
        std::printf ("%-16s %6d rows (bare %6ld): bare query %9.2f ms, reload %9.2f ms, %6.2f x the bare query\n", name,
                     browser.getNumRows(), rows, bareMs, browserMs, browserMs / bareMs);
        if (bareMs > 1000.0)
            printBenchPlan (bare, name, sql);
        return browserMs;
    }

    /** The bench database anew: documents of `years` years from 2020 on, as
        many in each year, of every kind, three lines each at the two domestic
        rates. */
    void makeDatabase (const BenchDatabase& db, int documents, int years)
    {
        const auto start = Clock::now();
        db.makeAnew();
        MYSQL* bare = db.bare;

        const auto n = std::to_string (documents), y = std::to_string (years);
        // Numbered in the order they were written, a year after the other, as a winery's are.
        const auto year = "2020 + (seq - 1) * " + y + " DIV " + n;
        const auto day = [&year] (int offset)
        { return "DATE_ADD(MAKEDATE(" + year + ", 1), INTERVAL " + std::to_string (offset) + " + seq % 365 DAY)"; };
        run (bare, "INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        run (bare, "INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        run (bare, "INSERT INTO stranka (id, ime, drzava, tipstranke, active) SELECT 100 + seq, CONCAT('Kupec ', seq), "
                   "ELT(1 + seq % 3, 185, 12, 167), 8, 1 FROM seq_1_to_200");
        // Documents of every kind, as many in each year, three lines each at the two domestic rates.
        run (bare, "INSERT INTO racun (id, tip, leto, zaporedna, oznaka, status, metoda, kupecracun, kupecdostava, "
                   "fubprem, blagajna, datum, datumopravila, datumvalute, datumprejeto, placanavrednost) "
                   "SELECT seq, ELT(1 + seq % 8, 0, 0, 0, 2, 1, 6, 10, 12), "
                       + year
                       + ", seq, "
                         "CONCAT('PP1-B2-', seq), ELT(1 + seq % 6, 30, 40, 50, 60, 26, 10), seq % 3, 101 + seq % 200, "
                         "101 + seq % 200, 3, 5, "
                       + day (0) + ", " + day (0) + ", " + day (30) + ", " + day (0) + ", seq % 50 FROM seq_1_to_" + n);
        run (bare, "INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) "
                   "SELECT 1 + (seq - 1) DIV 3, 5, 1, CONCAT('L', seq), 'x', 1 + seq % 12, ROUND((seq % 1000) / 7, 2), "
                   "seq % 3, ELT(1 + seq % 2, 7, 3) FROM seq_1_to_"
                       + std::to_string (documents * 3));
        run (bare, "ANALYZE TABLE racun, postavka");
        std::printf ("database: %d documents of %d years, %d lines, made in %.0f ms\n", documents, years, documents * 3,
                     millisecondsSince (start));
    }

    /** The one-year reload against the bare read of the same documents with
        only their own lines; returns the reload's time. */
    double compareOneYear (MYSQL* bare, PregledBazeRacun& browser)
    {
        browser.filter.oznaka = {};
        browser.filter.tip = -1;
        browser.filter.leto = 2022;
        const double reloadMs = compare (bare, browser, "one year");
        const std::string ownLines = "SELECT r.*,p.* FROM racun AS r LEFT JOIN postavka AS p ON p.racun=r.id WHERE "
                                     "r.leto=2022 ORDER BY r.id DESC";
        long rows = 0;
        const double ownLinesMs = best (3, [&] { rows = fetchAll (bare, ownLines); });
        std::printf ("%-16s %6d rows: bare read with their own lines (%ld rows) %9.2f ms, reload %9.2f ms, "
                     "%6.2f x that read\n",
                     "one year", browser.getNumRows(), rows, ownLinesMs, reloadMs, reloadMs / ownLinesMs);
        return reloadMs;
    }
} // namespace

int main (int argc, char** argv)
{
    const int documents = argc > 1 ? std::atoi (argv[1]) : 100000;
    const int scale = argc > 2 ? std::atoi (argv[2]) : 10;

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Logger::setCurrentLogger (nullptr);

    BenchDatabase db ("mostrel_browser_bench");
    SettingsStore::current().setValue (WarehouseSettingKeys::oznakappId, 3);
    SettingsStore::current().setValue (WarehouseSettingKeys::blagajnaid, 5);
    MYSQL* bare = db.bare;

    makeDatabase (db, documents, 5);

    {
        PregledBazeRacun browser (true);
        browser.setSize (1600, 1000);

        const double smallerMs = compareOneYear (bare, browser);

        const double totalsMs = best (3, [&] { browser.recalculateTotal(); });
        const int rows = browser.getNumRows();
        const auto columns = browser.getVisibleColumns();
        const int width = browser.getTable().getWidth(), height = 22;
        juce::Image image (juce::Image::ARGB, width, height, true);
        const double paintMs = best (3,
                                     [&]
                                     {
                                         juce::Graphics g (image);
                                         for (int row = 0; row < rows; ++row)
                                         {
                                             browser.paintRowBackground (g, row, width, height, false);
                                             for (auto* column : columns)
                                                 browser.paintCell (g, row, column->getIntAttribute ("columnId"),
                                                                    width / (int) columns.size(), height, false);
                                         }
                                     });
        std::printf ("%-16s %6d rows: totals %9.2f ms, full repaint %9.2f ms\n", "one year", rows, totalsMs, paintMs);

        browser.filter.leto = -1;
        browser.filter.oznaka = "-12";
        compare (bare, browser, "document number");

        browser.filter.oznaka = {};
        browser.filter.tip = 3;
        compare (bare, browser, "unfiltered");

        // The other statements that give document amounts, as their screens send them.
        const auto id = std::to_string (documents / 2), ids = id + "," + std::to_string (documents / 2 + 7);
        printBenchPlan (bare, "the one-year list",
                        PregledBazeRacun::getListQuery (" WHERE r.leto=2022 ORDER BY r.id DESC").toStdString());
        printBenchPlan (bare, "the quick payments",
                        (QERTable::getListQuery() + " WHERE r.id IN (" + ids + ")").toStdString());
        printBenchPlan (bare, "a document's head", (Racun::documentQuery() + " WHERE r.id=" + id).toStdString());
        printBenchPlan (bare, "the amount due",
                        (Racun::Placaj::getAmountQuery() + "WHERE r.id='" + id + "'").toStdString());

        if (scale > 1)
        {
            makeDatabase (db, documents * scale, 5 * scale);
            const double largerMs = compareOneYear (bare, browser);
            std::printf ("one year on %d times the documents: %9.2f ms, %6.2f x the smaller database\n", scale,
                         largerMs, largerMs / smallerMs);
        }
    }

    return 0;
}
