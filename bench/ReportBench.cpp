/*
    The VAT return over a database of 200 000 document lines (20 000 issued and
    received documents of one year, a third of them under each VAT method,
    ten lines each), loaded for one month and for the whole year
    as the report window loads it (query, result tree, sorting, totals), against
    one plain pass of the server over every line (the sum of every line's net,
    grouped by document) and over the month's lines alone, the least that any
    report of these lines costs, and beside them the bare client storing and
    fetching March's return from the same SQL text. Each document's amounts
    are read from its own lines, so the month costs what its documents hold; the plans of the month's
    VAT return, VAT books, tax-audit invoice heads and cash-register closing
    are printed.

    Then the general-ledger extract over a journal of 200 000 entries of the
    five booking operations, each booking a document of two lines: its
    reloadData for the whole year (query, result tree, sorting, table) against
    the bare client library storing and fetching every row of the same SQL
    text, the least that showing those rows can cost, and against a pass over
    the lines of the year's booked documents; its plan is printed. Beside it
    the same rows loaded with their amount columns NULL, which no way of
    reading the amounts can go below. The month's return and the ledger are
    also timed by turns with their passes, and the median of those ratios
    printed: on a shared machine two separate best-of runs drift apart.

    First the wine stock on a date one year back over a cellar of 500 vessels
    and 200 000 movements (20 000 stock rows, the last year's movements undone),
    ZalogaVina::reloadPregled against the bare client library storing and
    fetching every row of the same movement and stock queries. On the shared
    build machine: the bare client 777 ms (52 449 movements, 20 000 stock rows),
    reloadPregled 781 ms (1.01 x); the server's joins and sort dominate.

    It needs a server it may create a database on; the test kit's private one:

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info xvfb-run -a <build>/bench/report_bench \
            [lines] [entries] [vessels] [movements]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/DocumentAmounts.h"
#include "invoices/Racun.h"
#include "reports/CashReport.h"
#include "reports/DDVPregled.h"
#include "reports/DavcnaPorocilo.h"
#include "reports/KnjigaDDV.h"
#include "reports/PorociloGlavna.h"
#include "reports/RacuniIzdani.h"
#include "reports/RacuniPrejeti.h"
#include "reports/WinePlaceholders.h"
#include "reports/ZalogaVina.h"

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

    /** The bare client storing and fetching every row of the SQL, the least
        that showing those rows can cost; answers the rows with a first field. */
    long long bareRead (MYSQL* bare, const std::string& sql)
    {
        if (mysql_query (bare, sql.c_str()) != 0)
        {
            std::fprintf (stderr, "%s\n", mysql_error (bare));
            std::exit (2);
        }
        MYSQL_RES* result = mysql_store_result (bare);
        long long fetched = 0;
        const unsigned int fields = mysql_num_fields (result);
        while (MYSQL_ROW row = mysql_fetch_row (result))
            fetched += row[0] != nullptr && fields > 0 ? 1 : 0;
        mysql_free_result (result);
        return fetched;
    }

    /** Each vessel holds every wine; a vessel and wine pair is moved once in
        every 20 000 movements (500 vessels, 40 wines), in first and out next,
        so its stock is never negative. */
    template <typename Run> void benchWineStock (MYSQL* bare, Run&& run, int vessels, int movements)
    {
        const int wines = 40;
        const auto v = std::to_string (vessels), w = std::to_string (wines), m = std::to_string (movements);
        const auto pairs = std::to_string (vessels * wines);
        const auto start = Clock::now();
        run ("INSERT INTO klet (id, ime) VALUES (1, 'Stara klet'), (2, 'Nova klet')");
        run ("INSERT INTO sorta (id, sorta, okrajsano, barva, tip) SELECT 10 + seq, CONCAT('Sorta ', seq), 'S', 0, "
             "seq % 2 FROM seq_0_to_9");
        run ("INSERT INTO vino (id, sorta, letnik) SELECT seq, 10 + seq % 10, 2015 + seq % 10 FROM seq_1_to_" + w);
        run ("INSERT INTO posoda (id, klet, volumen, oznaka, tipizacija) SELECT seq, 1 + seq % 2, 100000, CONCAT('P', "
             "seq), 1 FROM seq_1_to_"
             + v);
        run ("INSERT INTO glavna (id, opravilo, datum, dt) SELECT 3000000 + seq, 6, '2022-01-01 08:00:00' + INTERVAL "
             "(seq * 10) MINUTE, '2022-01-01 08:00:00' FROM seq_1_to_"
             + m);
        run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT 3000000 + seq, 1 + seq % " + v
             + ", 1 + (seq DIV " + v + ") % " + w + ", 1 + (seq DIV " + pairs + ") % 2, IF((seq DIV " + pairs
             + ") % 2 = 0, 100, 60) FROM seq_1_to_" + m);
        run ("INSERT INTO zaloga (posoda, vino, volumen) SELECT posoda, vino, SUM(IF(smer=1, volumen, -volumen)) FROM "
             "pretok GROUP BY posoda, vino");
        run ("ANALYZE TABLE glavna, pretok, zaloga, posoda");

        // One year before the last movement (the ledger below numbers its journal from 1 000 000).
        mysql_query (bare, ("SELECT DATE_FORMAT(MAX(datum) - INTERVAL 1 YEAR, '%Y-%m-%d 23:59:59') FROM glavna WHERE "
                            "id>3000000 AND id<="
                            + std::to_string (3000000 + movements))
                               .c_str());
        MYSQL_RES* dayResult = mysql_store_result (bare);
        MYSQL_ROW dayRow = mysql_fetch_row (dayResult);
        const juce::String day = dayRow != nullptr && dayRow[0] != nullptr ? dayRow[0] : "";
        mysql_free_result (dayResult);
        std::printf ("cellar: %d vessels, %d movements, made in %.0f ms; the stock at %s\n", vessels, movements,
                     millisecondsSince (start), day.toRawUTF8());

        SQLtoXml source;
        ZalogaVina stock (&source);
        stock.startDate = day;

        // The very texts reloadPregled sends.
        const auto movementSql =
            (WinePlaceholders::fill (ZalogaVina::sqlTemplate(), WinePlaceholders::Source::movements)
             + " WHERE g.datum>'" + day + "' ORDER BY g.datum DESC")
                .toStdString();
        ZalogaVina textSource (nullptr);
        const auto stockSql = (WinePlaceholders::fill (ZalogaVina::sqlTemplate(), WinePlaceholders::Source::stock)
                               + " WHERE " + textSource.getPogoj() + " ORDER BY kletime,posodaoznaka")
                                  .toStdString();

        long long movementRows = 0, stockRows = 0;
        const double bareMs = best (3,
                                    [&]
                                    {
                                        movementRows = bareRead (bare, movementSql);
                                        stockRows = bareRead (bare, stockSql);
                                    });
        const double stockMs = best (3, [&] { stock.reloadPregled(); });
        const int rows = stock.getData() != nullptr ? stock.getData()->getNumRows() : 0;

        std::printf ("wine stock, bare client (%lld movements, %lld stock rows): %9.1f ms\n", movementRows, stockRows,
                     bareMs);
        std::printf ("wine stock, reloadPregled (%d vessels):                   %9.1f ms  %6.2f x the bare client\n",
                     rows, stockMs, stockMs / bareMs);
    }
} // namespace

int main (int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi (argv[1]) : 200000;
    const int documents = std::max (1, lines / 10);
    const int entries = argc > 2 ? std::max (1, std::atoi (argv[2])) : 200000;

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Logger::setCurrentLogger (nullptr);

    BenchDatabase db ("mostrel_report_bench");
    MYSQL* bare = db.bare;
    auto run = [&db] (const std::string& sql) { db.run (sql); };

    benchWineStock (bare, run, argc > 3 ? std::max (1, std::atoi (argv[3])) : 500,
                    argc > 4 ? std::max (1, std::atoi (argv[4])) : 200000);

    // Partners at home, in another member state and outside the EU, registered or not.
    run ("INSERT INTO stranka (id, ime, drzava, davcna, tipdavka, tipstranke) VALUES "
         "(101, 'Doma', 185, 'SI 1', 1, 31), (102, 'Doma neregistriran', 185, '', 0, 31), "
         "(103, 'Avstrija', 12, 'ATU1', 1, 31), (104, 'Hrvaska', 92, '', 0, 31), (105, 'ZDA', 215, '', 0, 31)");
    const auto n = std::to_string (documents), m = std::to_string (lines);
    const auto start = Clock::now();
    run ("INSERT INTO racun (id, tip, metoda, status, kupecracun, leto, oznaka, datum, datumopravila, datumprejeto) "
         "SELECT seq, ELT(1 + seq % 4, 0, 2, 10, 12), seq % 3, 30, 101 + seq % 5, 2026, CONCAT('R', seq), "
         "'2026-01-01' + INTERVAL (seq % 365) DAY, '2026-01-01' + INTERVAL (seq % 365) DAY, "
         "'2026-01-01' + INTERVAL (seq % 365) DAY FROM seq_1_to_"
         + n);
    run ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) "
         "SELECT 1 + seq % "
         + n + ", IF((1 + seq % " + n
         + ") % 4 < 2, ELT(1 + seq % 6, 2, 3, 4, 5, 6, 7), ELT(1 + seq % 11, 101, 102, 103, 104, 106, 107, 113, "
           "114, 115, 116, 118)), 1, 'x', 'x', 1 + seq % 5, ROUND((seq % 1000) / 7, 2), seq % 3, "
           "ELT(1 + seq % 4, 7, 3, 4, 12) FROM seq_1_to_"
         + m);
    run ("ANALYZE TABLE racun, postavka");
    std::printf ("database: %d documents, %d lines, made in %.0f ms\n", documents, lines, millisecondsSince (start));

    SQLtoXml peer;
    const juce::String scan = "SELECT r.id, SUM(ROUND(CAST(p.kolicina AS DECIMAL(20,6))*CAST(p.cena AS "
                              "DECIMAL(20,6)),2)) FROM postavka AS p LEFT JOIN racun AS r ON p.racun=r.id WHERE "
                              "r.status>=30";
    const double scanMs = best (3, [&] { peer.sqlQuery (scan + " GROUP BY r.id"); });
    const auto march = Racun::getSqlDatumDDV (">=", "2026-03-01 00:00:00", "r") + " AND "
                       + Racun::getSqlDatumDDV ("<", "2026-04-01 00:00:00", "r");
    const double monthScanMs = best (3, [&] { peer.sqlQuery (scan + " AND " + march + " GROUP BY r.id"); });

    DDVPregled report;
    auto load = [&report] (const char* from, const char* to)
    {
        report.conditions.clear();
        report.limit = -1;
        report.setStartDate (from);
        report.setEndDate (to);
        report.reloadData();
    };
    const double monthMs = best (3, [&] { load ("2026-03-01 00:00:00", "2026-04-01 00:00:00"); });
    const int monthRows = report.getNumRows();
    // The bare client storing and fetching the very rows of March's return.
    const auto marchReturn = DDVPregled::sqlFor (march + " AND r.status>=30 AND r.tip IN (0,2,10,12)")
                             + " GROUP BY r.id ORDER BY datumddv ASC";
    const auto monthSql = marchReturn.toStdString();
    const double monthBareMs = best (3, [&] { bareRead (bare, monthSql); });
    const double monthRatio = medianRatio (
        5, [&] { load ("2026-03-01 00:00:00", "2026-04-01 00:00:00"); },
        [&] { peer.sqlQuery (scan + " AND " + march + " GROUP BY r.id"); });
    const double yearMs = best (2, [&] { load ("2026-01-01 00:00:00", "2027-01-01 00:00:00"); });
    const int yearRows = report.getNumRows();

    std::printf ("one pass over every line, by document:  %9.1f ms\n", scanMs);
    std::printf ("one pass over March's lines:             %9.1f ms\n", monthScanMs);
    std::printf ("VAT return of March (%5d documents):  %9.1f ms  %6.1f x the pass over its lines\n", monthRows,
                 monthMs, monthMs / monthScanMs);
    std::printf ("VAT return of March, bare client:        %9.1f ms  %6.1f x the pass over its lines\n", monthBareMs,
                 monthBareMs / monthScanMs);
    std::printf ("VAT return of March against the pass, by turns: %6.1f x (median of 5)\n", monthRatio);
    std::printf ("VAT return of the year (%5d documents): %8.1f ms  %6.1f x the pass\n", yearRows, yearMs,
                 yearMs / scanMs);

    // The plans of March as the reports that give document amounts send it.
    const juce::String where = " WHERE " + march + " AND r.status>=30 AND ";
    printBenchPlan (bare, "the VAT return", monthSql);
    printBenchPlan (bare, "the book of issued invoices",
                    (RacuniIzdani::sqlTemplate() + where + "r.tip IN (0,2) GROUP BY r.id").toStdString());
    printBenchPlan (bare, "the book of received invoices",
                    (RacuniPrejeti::sqlTemplate() + where + "r.tip IN (10,12) GROUP BY r.id").toStdString());
    printBenchPlan (bare, "the invoice heads of the tax audit",
                    (DavcnaPorocilo::sqlTemplate() + where + "np.furs AND r.tip IN (0,2) ORDER BY r.leto,r.zaporedna")
                        .toStdString());
    printBenchPlan (bare, "the cash-register closing",
                    (CashReport::sqlTemplate()
                     + " WHERE r.datum>='2026-03-01' AND r.datum<'2026-04-01' AND r.status>=30 AND r.tip IN (0,2) "
                       "ORDER BY r.leto,r.zaporedna")
                        .toStdString());

    // The ledger's journal replaces the VAT return's documents; its entries
    // follow the schema's own (which other tables refer to).
    run ("DELETE FROM postavka");
    run ("DELETE FROM racun");
    const auto e = std::to_string (entries);
    const auto ledgerStart = Clock::now();
    run ("INSERT INTO glavna (id, opravilo, datum, dt, opomba) SELECT 1000000 + seq, ELT(1 + seq % 5, 14, 22, 21, 32, "
         "33), "
         "'2026-01-01 08:00:00' + INTERVAL (seq % 365) DAY + INTERVAL (seq % 600) SECOND, '2026-01-01 08:00:00' + "
         "INTERVAL (seq % 365) DAY, CONCAT('knjizba ', seq) FROM seq_1_to_"
         + e);
    run ("INSERT INTO racun (id, tip, metoda, status, kupecracun, leto, oznaka, datum, datumopravila, datumprejeto, "
         "nacinplacila, placanavrednost, glavna) SELECT seq, ELT(1 + seq % 5, 0, 2, 10, 12, 0), seq % 3, "
         "ELT(1 + seq % 4, 30, 40, 50, 26), 101 + seq % 5, 2026, CONCAT('G', seq), '2026-01-01' + INTERVAL (seq % "
         "365) DAY, '2026-01-01' + INTERVAL (seq % 365) DAY, '2026-01-01' + INTERVAL (seq % 365) DAY, 1 + seq % 7, "
         "(seq % 500) / 4, 1000000 + seq FROM seq_1_to_"
         + e);
    run ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) SELECT 1 + (seq - 1) "
         "DIV 2, 2, 1, 'x', 'x', 1 + seq % 5, ROUND((seq % 1000) / 7, 2), seq % 3, ELT(1 + seq % 4, 7, 3, 4, 12) "
         "FROM seq_1_to_"
         + std::to_string (2 * entries));
    run ("ANALYZE TABLE glavna, racun, postavka");
    std::printf ("journal: %d entries, %d lines, made in %.0f ms\n", entries, 2 * entries,
                 millisecondsSince (ledgerStart));

    const char* yearStart = "2026-01-01 00:00:00";
    const char* yearEnd = "2027-01-01 00:00:00";
    PorociloGlavna ledger;
    auto loadLedger = [&]
    {
        ledger.conditions.clear();
        ledger.setStartDate (yearStart);
        ledger.setEndDate (yearEnd);
        ledger.reloadData();
    };

    // The very text reloadData runs.
    PorociloGlavna textSource;
    textSource.setStartDate (yearStart);
    textSource.setEndDate (yearEnd);
    const auto ledgerSql =
        (PorociloGlavna::withAccounts (PorociloGlavna::sqlTemplate()) + " WHERE " + textSource.getPogoj())
            .toStdString();

    long long fetched = 0;
    const double bareMs = best (2, [&] { fetched = bareRead (bare, ledgerSql); });
    const double ledgerMs = best (2, loadLedger);
    const int ledgerRows = ledger.getNumRows();

    // A pass over the lines of the year's booked documents, summed by document.
    const auto ledgerLines =
        "SELECT r.id, SUM(ROUND(CAST(p.kolicina AS DECIMAL(20,6))*CAST(p.cena AS DECIMAL(20,6)),2)) FROM postavka AS p "
        "JOIN racun AS r ON p.racun=r.id JOIN glavna AS g ON g.id=r.glavna WHERE "
        + Racun::getSqlDatumDDV (">=", yearStart, "r") + " AND " + Racun::getSqlDatumDDV ("<", yearEnd, "r")
        + " AND r.status>20 GROUP BY r.id";
    const double linesMs = best (2, [&] { peer.sqlQuery (ledgerLines); });
    printBenchPlan (bare, "the ledger", ledgerSql);

    // The same rows without their amounts, loaded as the window loads them:
    // what the ledger costs before any line is read.
    const auto withoutAmounts = juce::String (ledgerSql).replace (
        DocumentAmounts::getTotalExpression (DocumentAmounts::UnknownMethod::asMethod0), "NULL");
    PorociloGlavna bareRows;
    const double rowsMs = best (2, [&] { KnjigaDDV::load (bareRows, withoutAmounts); });
    const double ledgerRatio = medianRatio (3, loadLedger, [&] { peer.sqlQuery (ledgerLines); });

    std::printf ("ledger, a pass over its lines:         %9.1f ms\n", linesMs);
    std::printf ("ledger, bare client (%lld rows):        %9.1f ms\n", fetched, bareMs);
    std::printf ("ledger, reloadData  (%d rows):        %9.1f ms  %6.2f x the bare client, %6.2f x the pass, %.0f "
                 "rows/s\n",
                 ledgerRows, ledgerMs, ledgerMs / bareMs, ledgerMs / linesMs, ledgerRows / (ledgerMs / 1000.0));
    std::printf ("ledger without its amounts, loaded:    %9.1f ms  %6.2f x the pass\n", rowsMs, rowsMs / linesMs);
    std::printf ("ledger against the pass, by turns:              %6.2f x (median of 3)\n", ledgerRatio);

    return 0;
}
