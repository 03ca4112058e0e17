/*
    The transfer-chain walk over a journal of 200 000 rows in which a chain of
    1 000 transfers leads a wine from the tested row through 50 vessels to a
    bottling, against one WITH RECURSIVE query of the same walk on the same
    server in the same run. The other rows move wine between all 200 vessels,
    never out of the vessel that holds the chain's wine at the time.

    Prints the time of the walk that reads the journal itself (its one query
    and the walk in memory), of the walk over rows already loaded (as the batch
    journal passes them), of the recursive query, the ratio of the first to the
    last (the aim is at most 3) and the number of statements the walk sent.

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info <build>/bench/chain_walk_bench [rows]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "cellar/OpraviloPretokTools.h"
#include "data/session/SQLtoXml.h"

#include "BenchDatabase.h"

#include <chrono>
#include <cstdio>
#include <memory>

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

    int questions (MySQLtoXml& db)
    {
        const auto status = db.sqlFetch ("SHOW SESSION STATUS LIKE 'Questions'");
        const auto* data = status != nullptr ? status->getChildByName ("DATA") : nullptr;
        return data != nullptr && data->getChildElement (0) != nullptr
                   ? data->getChildElement (0)->getIntAttribute ("Value")
                   : -1;
    }

    constexpr int vessels = 200, chainVessels = 50, chainLength = 1000, chainStart = 1000, chainGap = 190;

    // The vessel that holds the chain's wine while journal row s is posted.
    const juce::String chainVesselAt = "(1 + FLOOR((seq - " + juce::String (chainStart) + ") / "
                                       + juce::String (chainGap) + ") % " + juce::String (chainVessels) + ")";

    bool fill (SQLtoXml& db, int rows, int bottling)
    {
        const juce::String n (rows + 1), c0 (chainStart), gap (chainGap);
        const juce::String last (chainStart + (chainLength - 1) * chainGap);
        const juce::String isChain =
            "(seq >= " + c0 + " AND seq <= " + last + " AND (seq - " + c0 + ") % " + gap + " = 0)";
        const juce::String isBottling = "seq = " + juce::String (bottling);
        // Signed, so that the chain arithmetic may go below zero.
        const juce::String numbers = "(SELECT CAST(seq AS SIGNED) AS seq FROM seq_2_to_" + n + ") AS numbers";

        bool ok = db.sqlQueryNA ("INSERT INTO klet (id,ime) VALUES (2,'Klet')")
                  && db.sqlQueryNA ("INSERT INTO posoda (id,klet,volumen,oznaka,tipizacija) SELECT seq,2,1000,"
                                    "CONCAT('P',seq),1 FROM seq_1_to_"
                                    + juce::String (vessels))
                  && db.sqlQueryNA ("INSERT INTO vino (id,sorta,letnik) VALUES (2,1,2017)")
                  && db.sqlQueryNA ("INSERT INTO glavna (id,opravilo,datum,dt) SELECT seq,6,"
                                    "'2015-01-01 00:00:00' + INTERVAL seq MINUTE,NOW() FROM "
                                    + numbers);
        // The chain: the tested row brings wine into vessel 1; step i takes it
        // from vessel (i - 1) mod 50 + 1 on to i mod 50 + 1; the bottling empties
        // the last vessel.
        ok = ok
             && db.sqlQueryNA ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) SELECT seq," + chainVesselAt
                               + ",2,1,100 FROM " + numbers + " WHERE " + isChain)
             && db.sqlQueryNA ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) SELECT seq,"
                               "1 + (FLOOR((seq - "
                               + c0 + ") / " + gap + ") - 1) % " + juce::String (chainVessels) + ",2,2,100 FROM "
                               + numbers + " WHERE " + isChain + " AND seq > " + c0)
             && db.sqlQueryNA ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) VALUES (" + juce::String (bottling)
                               + "," + juce::String ((chainLength - 1) % chainVessels + 1) + ",2,2,100)");
        // Everything else: wine from one vessel into another, but never out of
        // the vessel the chain's wine is in.
        const juce::String out = "(1 + (seq * 7) % " + juce::String (vessels) + ")";
        ok = ok
             && db.sqlQueryNA ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) SELECT seq,IF(" + out + " = "
                               + chainVesselAt + " AND seq BETWEEN " + c0 + " AND " + juce::String (bottling) + ", "
                               + out + " % " + juce::String (vessels) + " + 1, " + out + "),2,2,10 FROM " + numbers
                               + " WHERE NOT " + isChain + " AND NOT " + isBottling)
             && db.sqlQueryNA ("INSERT INTO pretok (glavna,posoda,vino,smer,volumen) SELECT seq,1 + (seq * 13) % "
                               + juce::String (vessels) + ",2,1,10 FROM " + numbers + " WHERE NOT " + isChain
                               + " AND NOT " + isBottling);
        return ok;
    }

    juce::String recursiveWalk (int tested, int bottling)
    {
        const juce::String b (bottling);
        const juce::String vessel = "COALESCE((SELECT MIN(pi.posoda) FROM pretok AS pi WHERE pi.glavna=g.id AND "
                                    "pi.smer=1),(SELECT MIN(po.posoda) FROM pretok AS po WHERE po.glavna=g.id AND "
                                    "po.smer=2),(SELECT MIN(vo.posoda) FROM vinopravilo AS vo WHERE vo.glavna=g.id))";
        return "WITH RECURSIVE chain (id, datum, posoda) AS (SELECT g.id, g.datum, " + vessel
               + " FROM glavna AS g WHERE g.id=" + juce::String (tested) + " UNION ALL SELECT g.id, g.datum, " + vessel
               + " FROM chain AS c JOIN glavna AS g ON g.id=(SELECT p.glavna FROM pretok AS p JOIN glavna AS pg ON "
                 "pg.id=p.glavna WHERE p.posoda=c.posoda AND p.smer=2 AND pg.datum>c.datum AND pg.datum<=(SELECT "
                 "datum FROM glavna WHERE id="
               + b + ") ORDER BY pg.datum, p.glavna LIMIT 1) WHERE c.id<>" + b + ") SELECT MAX(id=" + b
               + " OR posoda IS NULL) FROM chain";
    }

    // The rows as the batch journal loads them: one per journal row and vessel
    // pair of its wine movements.
    const char* const journalRows =
        "SELECT g.id AS id,g.datum AS datum,pin.posoda AS pretokinposoda,pout.posoda AS pretokoutposoda,"
        "vo.posoda AS vinopraviloposoda FROM glavna AS g LEFT JOIN pretok AS pin ON pin.glavna=g.id AND pin.smer=1 "
        "LEFT JOIN pretok AS pout ON pout.glavna=g.id AND pout.smer=2 LEFT JOIN vinopravilo AS vo ON vo.glavna=g.id "
        "ORDER BY g.datum";
} // namespace

int main (int argc, char** argv)
{
    const int rows = juce::jmax (200000, argc > 1 ? std::atoi (argv[1]) : 200000);
    const int tested = chainStart, bottling = chainStart + chainLength * chainGap;

    juce::ScopedJuceInitialiser_GUI juce;
    QuietLogger quiet;
    juce::Logger::setCurrentLogger (&quiet);
    auto bench = std::make_unique<BenchDatabase> ("bench_chain");

    int status = 0;
    {
        SQLtoXml db;
        if (!fill (db, rows, bottling))
        {
            std::fprintf (stderr, "could not fill the journal: %s\n", db.getLastError().toRawUTF8());
            status = 1;
        }
        db.sqlQueryNA ("ANALYZE TABLE glavna, pretok");

        bool walked = false, viaRows = false, recursive = false;
        int sent = 0;
        const double walk = seconds (
            [&]
            {
                const int before = questions (db);
                walked = Opravilo::PretokTools (tested, &db).greDoSteklenicenja (bottling, nullptr);
                sent = questions (db) - before - 1;
            });

        const auto loaded = db.sqlFetch (journalRows);
        const double overRows = seconds (
            [&] { viaRows = Opravilo::PretokTools (tested, &db).greDoSteklenicenja (bottling, loaded.get()); });

        const double query = seconds ([&] { recursive = db.sqlQueryOneInt (recursiveWalk (tested, bottling)) == 1; });

        std::printf ("journal of %d rows, chain of %d transfers over %d vessels\n", rows, chainLength, chainVessels);
        std::printf ("walk reading the journal: %.3f s (%s, %d statement%s)\n", walk, walked ? "linked" : "NOT linked",
                     sent, sent == 1 ? "" : "s");
        std::printf ("walk over loaded rows:    %.3f s (%s, %d rows)\n", overRows, viaRows ? "linked" : "NOT linked",
                     loaded != nullptr ? loaded->getChildByName ("DATA")->getNumChildElements() : 0);
        std::printf ("WITH RECURSIVE query:     %.3f s (%s)\n", query, recursive ? "linked" : "NOT linked");
        std::printf ("ratio walk / recursive query: %.2f\n", walk / query);
        if (!walked || !viaRows || !recursive)
            status = 1;
    }

    bench.reset();
    juce::Logger::setCurrentLogger (nullptr);
    MySQLtoXml::libraryEnd();
    return status;
}
