/*
    The history of a batch whose wine came through a chain of 299 transfers:
    harvested into the first of 300 vessels, moved on from each vessel to the
    next and bottled from the last, in a journal of 200 000 unrelated rows
    (other wines moved between 400 vessels, the chain's among them, on dates
    among the chain's own). The history loads as the batch browser loads it
    (DnevnikSerija: the batch and its wines, the history statement, the row
    descriptions and the walk that keeps the rows leading to the bottling).

    Prints the best load of a few, the rows it kept (the harvest, the 299
    transfers and the bottling; any other count is an error), the statements
    it sent and its log lines; beside them the history statement alone, the
    descriptions of the rows kept (one statement for all, then one a row)
    and, as the reference, the in-memory walk of the whole chain over the
    rows loaded; then the plans of every kind of statement a load sends. Exits with 1 when the load takes 0.5 s
    or more or keeps other rows. Log lines are counted, not written: with the
    program's log file each one costs more. On the shared build machine
    (load 4): the load 121 to 150 ms with 314 statements, the history
    statement 5 to 9 ms, the descriptions 85 to 130 ms, the walk 3 to 5 ms;
    when every row walked its own chain the load took 1.39 s (137 000 log
    lines), and with a statement per row for its detail tables 0.27 s.

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info xvfb-run -a <build>/bench/batch_history_bench [rows]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "cellar/OpraviloLogDetails.h"
#include "cellar/OpraviloPretokTools.h"
#include "cellar/treatments/DnevnikSerija.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "data/schema/DatabaseSchema.h"
#include "data/values/NumberFormat.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include "BenchDatabase.h"

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    using Clock = BenchClock;

    /** Counts the log lines instead of writing them: the walk logs every step. */
    struct CountingLogger : juce::Logger
    {
        void logMessage (const juce::String&) override { ++lines; }
        std::atomic<long long> lines{0};
    };

    constexpr int transfers = 299, chainVessels = transfers + 1, vessels = 400, wines = 40;
    constexpr int harvestId = 300000, bottlingId = harvestId + transfers + 1, batchId = 2;
    // The chain's rows fall between the unrelated ones, one step every 600 minutes.
    constexpr int chainStartMinute = 500, chainGapMinutes = 600;

    long long globalQuestions (MYSQL* bare)
    {
        if (mysql_query (bare, "SHOW GLOBAL STATUS LIKE 'Questions'") != 0)
            return -1;
        MYSQL_RES* result = mysql_store_result (bare);
        MYSQL_ROW row = mysql_fetch_row (result);
        const long long value = row != nullptr && row[1] != nullptr ? std::atoll (row[1]) : -1;
        mysql_free_result (result);
        return value;
    }
    /** The SELECT statements that a load sends, one of each kind (alike but
        for their numbers), in the order first sent, as the server's general
        log records them; the log is off again afterwards. */
    template <typename Run, typename Load>
    std::vector<std::string> statementsOfOneLoad (MYSQL* bare, Run&& run, Load&& load)
    {
        run ("SET GLOBAL log_output='TABLE'");
        run ("TRUNCATE TABLE mysql.general_log");
        run ("SET GLOBAL general_log=1");
        load();
        run ("SET GLOBAL general_log=0");

        std::vector<std::string> statements, kinds;
        if (mysql_query (bare, "SELECT argument FROM mysql.general_log WHERE command_type='Query' AND argument LIKE "
                               "'SELECT%' ORDER BY event_time")
            == 0)
        {
            MYSQL_RES* result = mysql_store_result (bare);
            while (MYSQL_ROW row = mysql_fetch_row (result))
            {
                const std::string sql (row[0], mysql_fetch_lengths (result)[0]);
                std::string kind;
                for (char c : sql)
                    if (!std::isdigit ((unsigned char) c))
                        kind += c;
                    else if (kind.empty() || kind.back() != '#')
                        kind += '#';
                if (std::find (kinds.begin(), kinds.end(), kind) == kinds.end())
                {
                    kinds.push_back (kind);
                    statements.push_back (sql);
                }
            }
            mysql_free_result (result);
        }
        run ("TRUNCATE TABLE mysql.general_log");
        run ("SET GLOBAL log_output='FILE'");
        return statements;
    }
} // namespace

int main (int argc, char** argv)
{
    const int rows = argc > 1 ? std::max (1, std::atoi (argv[1])) : 200000;

    juce::ScopedJuceInitialiser_GUI juce;
    CountingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    BenchDatabase db ("mostrel_batch_history_bench");
    MYSQL* bare = db.bare;
    auto run = [&db] (const std::string& sql) { db.run (sql); };

    const auto n = std::to_string (rows), v = std::to_string (vessels), w = std::to_string (wines);
    const auto t = std::to_string (transfers), h = std::to_string (harvestId), b = std::to_string (bottlingId);
    const auto s = std::to_string (batchId);
    const auto at = [] (const std::string& step)
    {
        return "'2020-01-01 00:00:30' + INTERVAL (" + std::to_string (chainStartMinute) + " + (" + step + ") * "
               + std::to_string (chainGapMinutes) + ") MINUTE";
    };
    const auto start = Clock::now();
    run ("INSERT INTO klet (id, ime) VALUES (1, 'Klet')");
    run ("INSERT INTO posoda (id, klet, volumen, oznaka, tipizacija) SELECT seq, 1, 100000, CONCAT('P', seq), 1 FROM "
         "seq_1_to_"
         + v);
    run ("INSERT INTO vino (id, sorta, letnik) SELECT seq, 2 + seq % 2, 2024 FROM seq_1_to_"
         + std::to_string (wines + 1));
    run ("INSERT INTO skladisce (id, ime, konsig) VALUES (1, 'Glavno', 0)");
    run ("INSERT INTO model (id, oznaka, volumen, enota) VALUES (2, '0,75', 0.75, 7)");
    run ("INSERT INTO serija (id, oznaka, letnik, stevilo, sorta, model, kvaliteta, datum) VALUES (" + s
         + ", 'S', 2024, 0, 2, 2, 2, '2020-06-01')");

    // Unrelated: wines 2 to 41 moved between all vessels, one journal row a minute.
    run ("INSERT INTO glavna (id, opravilo, datum, dt) SELECT 1000 + seq, 6, '2020-01-01' + INTERVAL seq MINUTE, "
         "'2020-01-01' FROM seq_1_to_"
         + n);
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT 1000 + seq, 1 + (seq * 7) % " + v
         + ", 2 + seq % " + w + ", 2, 10 FROM seq_1_to_" + n);
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT 1000 + seq, 1 + (seq * 13) % " + v
         + ", 2 + seq % " + w + ", 1, 10 FROM seq_1_to_" + n);

    // Some of them harvest, lose or work on their wine as well, so that the
    // history's joins of those tables meet rows of their own.
    run ("INSERT INTO trgatev (glavna, vino, volumen) SELECT 1000 + seq, 2 + seq % " + w + ", 100 FROM seq_1_to_" + n
         + " WHERE seq % 100 = 0");
    run ("INSERT INTO kalo (glavna, vino, volumen) SELECT 1000 + seq, 2 + seq % " + w + ", 1 FROM seq_1_to_" + n
         + " WHERE seq % 50 = 7");
    run ("INSERT INTO vinopravilo (glavna, posoda, volumen, vino) SELECT 1000 + seq, 1 + (seq * 7) % " + v
         + ", 10, 2 + seq % " + w + " FROM seq_1_to_" + n + " WHERE seq % 20 = 3");

    // The chain of wine 1: harvest into vessel 1, transfer i from vessel i into
    // i + 1, bottling out of vessel 300 into the batch and its bottles into the warehouse.
    run ("INSERT INTO glavna (id, opravilo, datum, dt) VALUES (" + h + ", 1, " + at ("0") + ", '2020-01-01')");
    run ("INSERT INTO trgatev (glavna, vino, volumen) VALUES (" + h + ", 1, 1000)");
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) VALUES (" + h + ", 1, 1, 1, 750)");
    run ("INSERT INTO glavna (id, opravilo, datum, dt) SELECT " + h + " + seq, 6, " + at ("seq")
         + ", '2020-01-01' FROM seq_1_to_" + t);
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT " + h
         + " + seq, seq, 1, 2, 750 FROM seq_1_to_" + t);
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT " + h
         + " + seq, seq + 1, 1, 1, 750 FROM seq_1_to_" + t);
    run ("INSERT INTO glavna (id, opravilo, datum, dt) VALUES (" + b + ", 11, " + at (std::to_string (transfers + 1))
         + ", '2020-01-01')");
    run ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) VALUES (" + b + ", " + std::to_string (chainVessels)
         + ", 1, 2, 750)");
    run ("INSERT INTO artikel (id, ime, link, cena, ddv, enota, tip, parent) VALUES (2, 'Rebula 2024-S', " + s
         + ", 9, 1, 32, 2, 0)");
    run ("INSERT INTO hramba (id, skladisce, artikel) VALUES (1, 1, 2)");
    run ("INSERT INTO steklenicenje (glavna, serija, skladisce, stevilo, artikel) VALUES (" + b + ", " + s
         + ", 1, 1000, 2)");
    run ("INSERT INTO prenos (glavna, hramba, smer, kolicina) VALUES (" + b + ", 1, 1, 1000)");
    run ("INSERT INTO kompozicija (serija, vino, posoda, volumen) VALUES (" + s + ", 1, "
         + std::to_string (chainVessels) + ", 750)");
    run ("ANALYZE TABLE glavna, pretok, trgatev, kalo, vinopravilo, steklenicenje, kompozicija, artikel, hramba, "
         "prenos");
    std::printf ("journal of %d unrelated rows and a chain of %d transfers over %d vessels, made in %.0f ms\n", rows,
                 transfers, chainVessels, millisecondsSince (start));

    serija batch;
    batch.id = batchId;
    if (!PregledBazeSerija::reloadSerija (batch, nullptr))
    {
        std::fprintf (stderr, "the batch could not be read\n");
        return 2;
    }

    // As the batch browser opens it: a new history, its batch, its load.
    std::unique_ptr<DnevnikSerija> history;
    long long sent = 0, logged = 0;
    const double loadMs = best (3,
                                [&]
                                {
                                    const auto before = globalQuestions (bare);
                                    logger.lines = 0;
                                    history = createDnevnikSerija();
                                    history->setSerijaIDN (batch, 1);
                                    history->reloadData();
                                    logged = logger.lines;
                                    sent = globalQuestions (bare) - before - 1;
                                });

    int kept = 0, harvests = 0, moves = 0, bottlings = 0;
    for (auto* row : history->getRows())
    {
        ++kept;
        const int operation = row->getIntAttribute ("opraviloid");
        harvests += operation == 1 ? 1 : 0;
        moves += operation == 6 ? 1 : 0;
        bottlings += operation == 11 ? 1 : 0;
    }

    // The history statement alone, as reloadData sends it.
    auto texts = createDnevnikSerija();
    texts->setSerijaIDN (batch, 1);
    const auto historySql =
        DnevnikSerija::getSql().replace ("{serijaid}", texts->getSerijaIds()).replace ("{vinoid}", texts->getVinoIds())
        + " WHERE " + texts->getPogoj();
    SQLtoXml peer;
    const double statementMs = best (3, [&] { peer.sqlQuery (historySql); });
    const int statementRows = peer.getNumRows();

    // The descriptions of the rows kept, as reloadData composes them.
    std::vector<std::pair<int, int>> journalRows;
    for (auto* row : history->getRows())
        journalRows.emplace_back (row->getIntAttribute ("id"), row->getIntAttribute ("opraviloid"));
    const auto filter = parseIdList (texts->getSerijaIds());
    SQLtoXml describer;
    const double describeMs = best (3, [&] { Opravilo::LogDetails::buildTexts (journalRows, filter, &describer); });

    bool linked = false;
    const double walkMs = best (
        3, [&]
        { linked = Opravilo::PretokTools (harvestId, nullptr).greDoSteklenicenja (bottlingId, history->getData()); });

    std::printf ("history load (%d rows: %d harvest, %d transfers, %d bottling): %8.1f ms, %lld statements, %lld log "
                 "lines\n",
                 kept, harvests, moves, bottlings, loadMs, sent, logged);
    std::printf ("the history statement alone (%d rows):                      %8.1f ms\n", statementRows, statementMs);
    std::printf ("the descriptions of the rows kept:                          %8.1f ms\n", describeMs);
    std::printf ("walk of the whole chain over the loaded rows (%s):          %8.1f ms\n",
                 linked ? "linked" : "NOT linked", walkMs);

    // The plans of every statement of one more load, one of each kind.
    for (const auto& sql : statementsOfOneLoad (bare, run,
                                                [&]
                                                {
                                                    auto another = createDnevnikSerija();
                                                    another->setSerijaIDN (batch, 1);
                                                    another->reloadData();
                                                }))
        printBenchPlan (bare, (sql.size() > 90 ? sql.substr (0, 90) + "..." : sql).c_str(), sql);

    int status = 0;
    if (kept != transfers + 2 || moves != transfers || harvests != 1 || bottlings != 1 || !linked)
    {
        std::fprintf (stderr,
                      "the history kept %d rows (%d transfers); it should keep the harvest, %d transfers and "
                      "the bottling\n",
                      kept, moves, transfers);
        status = 1;
    }
    if (loadMs >= 500.0)
    {
        std::fprintf (stderr, "the history took %.1f ms, 500 ms or more\n", loadMs);
        status = 1;
    }

    history.reset();
    texts.reset();
    juce::Logger::setCurrentLogger (nullptr);
    MySQLtoXml::libraryEnd();
    return status;
}
