#include "tests/support/TestDatabase.h"

#include "cellar/treatments/DnevnikSerija.h"
#include "invoices/Racun.h"
#include "invoices/RacunPlacaj.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "invoices/documents/QERTable.h"
#include "reports/CashReport.h"
#include "reports/DDVPregled.h"
#include "reports/DavcnaPorocilo.h"
#include "reports/PorociloGlavna.h"
#include "reports/RacuniIzdani.h"
#include "reports/RacuniPrejeti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

/*
    Every list and report that shows document amounts asks the server only for
    the lines of the documents it selects, and a batch's history only for the
    journal rows of its wines and batch. The earlier statements aggregated
    every line of the database first; they stand in expected/amount-queries as
    the reference, and each present statement must give exactly their rows and
    values on a database with documents of every type, status and VAT method
    over three years, credit notes, half cents, lines of every kind and rates
    missing or unknown.
*/
namespace
{
    using Rows = std::vector<std::vector<std::optional<std::string>>>;

    juce::String referenceText (const char* name)
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", {}))
            .getChildFile ("tests/reports/expected/amount-queries")
            .getChildFile (name)
            .loadFileAsString()
            .upToLastOccurrenceOf ("\n", false, false);
    }

    juce::String vatDateBetween (const char* start, const char* end)
    {
        return Racun::getSqlDatumDDV (">=", start, "r") + " AND " + Racun::getSqlDatumDDV ("<", end, "r");
    }

    /** Fills the database: 900 documents in 2022 to 2024 whose type, status,
        method, discount, partner, payment and dates vary independently, each
        booked by a journal row of its own, with 0 to 5 lines each. */
    void fill (TestDatabase& db)
    {
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        // Home, EU and outside the EU, registered for VAT or not.
        db.exec (
            "INSERT INTO stranka (id, ime, naselje, davcna, drzava, tipdavka, tipstranke, active) SELECT 1000 + seq, "
            "CONCAT('Partner ', seq), 'Kraj', CONCAT('SI', 10000000 + seq), ELT(1 + seq % 4, 185, 12, 92, 215), "
            "seq % 2, 8, 1 FROM seq_1_to_12");
        db.exec ("INSERT INTO glavna (id, opravilo, datum, dt, opomba) SELECT 5000 + seq, ELT(1 + seq % 7, 14, 21, 22, "
                 "32, 33, 14, 5), DATE_ADD('2022-01-01 08:00:00', INTERVAL seq * 29 HOUR), "
                 "DATE_ADD('2022-01-02 09:30:00', INTERVAL seq * 29 HOUR), CONCAT('Opomba ', seq) FROM seq_1_to_900");
        db.exec (
            "INSERT INTO racun (id, tip, leto, zaporedna, oznaka, status, metoda, popust, kupecracun, kupecdostava, "
            "avtor, nacinplacila, fubprem, blagajna, glavna, datum, datumopravila, datumprejeto, datumvalute, "
            "placanavrednost) SELECT seq, ELT(1 + seq % 9, 0, 2, 10, 12, 1, 6, 0, 2, 5), 2022 + seq % 3, seq, "
            "CONCAT('PP1-B2-', seq), ELT(1 + seq % 8, 10, 20, 26, 30, 40, 50, 60, 41), ELT(1 + seq % 4, 0, 1, 2, "
            "7), ELT(1 + seq % 5, 0, 2.5, 10, 33.33, NULL), 1001 + seq % 12, 1001 + seq % 12, 1001 + seq % 12, "
            "1 + seq % 5, 3, 5, 5000 + seq, "
            "DATE_ADD('2022-01-01', INTERVAL seq * 29 HOUR), DATE_ADD('2022-01-01', INTERVAL CAST(seq AS SIGNED) * 29 "
            "- 200 HOUR), "
            "DATE_ADD('2022-01-01', INTERVAL seq * 29 + 300 HOUR), DATE_ADD('2022-01-01', INTERVAL seq * 29 + "
            "720 HOUR), ROUND(seq * 3.7, 2) FROM seq_1_to_900");
        // Credit notes (negative quantities), prices of three decimals that end
        // on half a cent, lines of every kind, rates of every kind, a rate id
        // without a row (NULL) and a rate of 20 % beside the 22 % of the same kind.
        db.exec (
            "INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) "
            "SELECT d.seq, ELT(1 + (d.seq + l.seq) % 20, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105, 106, 107, 113, "
            "114, 115, 116, 117, 118, 5), 1, CONCAT('L', l.seq), 'x', "
            "IF(d.seq % 13 = 4, -1, 1) * ELT(1 + (d.seq * l.seq) % 6, 1, 3, 0.5, 12.25, 2, 7), "
            "ELT(1 + (d.seq + 2 * l.seq) % 7, 0.125, 12.345, 0.05, 1000, 19.995, 3.3, 0.015), "
            "ELT(1 + (d.seq + l.seq) % 4, 0, 5, 12.5, NULL), "
            "ELT(1 + (d.seq * 7 + l.seq) % 10, 7, 3, 4, 5, 6, 11, 12, 1, NULL, 3) "
            "FROM seq_1_to_900 AS d JOIN seq_1_to_5 AS l ON l.seq <= d.seq % 6");
    }

    /** A cellar's journal beside the documents: transfers into and out of
        vessels, harvests, losses, old wine, cellar work and bottlings of
        three batches, and article movements and document lines that take
        from holdings of the batches' articles. Each journal row moves wine
        into and out of at most one vessel, so its history row is one. */
    void fillCellar (TestDatabase& db)
    {
        db.exec ("SET FOREIGN_KEY_CHECKS=0");
        db.exec ("INSERT INTO glavna (id, opravilo, datum, dt) SELECT 6000 + seq, ELT(1 + seq % 5, 6, 11, 15, 5, 6), "
                 "DATE_ADD('2023-01-01 07:00:00', INTERVAL seq * 7 HOUR), '2023-01-01' FROM seq_1_to_600");
        db.exec (
            "INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT 6000 + seq, 1 + seq % 9, 1 + seq % 7, 1, "
            "10 FROM seq_1_to_600 WHERE seq % 3 <> 0");
        db.exec (
            "INSERT INTO pretok (glavna, posoda, vino, smer, volumen) SELECT 6000 + seq, 1 + (seq + 4) % 9, 1 + (seq "
            "* 3) % 7, 2, 10 FROM seq_1_to_600 WHERE seq % 4 <> 0");
        db.exec (
            "INSERT INTO trgatev (glavna, vino) SELECT 6000 + seq, 1 + seq % 7 FROM seq_1_to_600 WHERE seq % 10 = 0");
        db.exec ("INSERT INTO kalo (glavna, vino) SELECT 6000 + seq, 1 + seq % 7 FROM seq_1_to_600 WHERE seq % 11 = 0");
        db.exec (
            "INSERT INTO starovino (glavna, vino) SELECT 6000 + seq, 1 + seq % 7 FROM seq_1_to_600 WHERE seq % 13 = 0");
        db.exec (
            "INSERT INTO vinopravilo (glavna, vino, posoda) SELECT 6000 + seq, 1 + (seq * 5) % 7, 1 + seq % 9 FROM "
            "seq_1_to_600 WHERE seq % 5 = 0");
        db.exec ("INSERT INTO steklenicenje (glavna, serija) SELECT 6000 + seq, 1 + seq % 3 FROM seq_1_to_600 WHERE "
                 "seq % 17 = 0");
        db.exec (
            "INSERT INTO artikel (id, ime, link) SELECT 500 + seq, CONCAT('Vino ', seq), 1 + seq % 4 FROM seq_1_to_10");
        db.exec ("INSERT INTO hramba (id, artikel) SELECT 700 + seq, 500 + seq FROM seq_1_to_10");
        db.exec ("INSERT INTO prenos (glavna, hramba, smer, kolicina) SELECT 6000 + seq, 701 + seq % 10, 1, 1 FROM "
                 "seq_1_to_600 WHERE seq % 7 = 0");
        db.exec ("UPDATE postavka SET link=701 + id % 10 WHERE id % 4 = 0");
        db.exec ("SET FOREIGN_KEY_CHECKS=1");
    }

    Rows sorted (Rows rows)
    {
        std::sort (rows.begin(), rows.end());
        return rows;
    }
} // namespace

TEST (AmountQueries, GiveTheRowsAndValuesOfTheStatementsOverEveryLine)
{
    TestDatabase db;
    fill (db);
    fillCellar (db);
    ASSERT_EQ (db.value ("SELECT COUNT(*) FROM postavka"), "2250");

    const auto march = vatDateBetween ("2023-03-01", "2023-04-01");
    const auto year = vatDateBetween ("2023-01-01", "2024-01-01");
    const auto withTaxNumber = [] (const juce::String& sql) { return sql.replace ("{davcnafirme}", "12345678"); };
    // The payments read the amount columns by name, the last of a name winning;
    // the earlier statement's "*" also held the columns of its derived tables.
    const auto documentColumns = [] (const juce::String& sql) { return sql.replace ("SELECT *,", "SELECT r.*,"); };

    // A present statement is made for its tail: some place the condition
    // inside, where it selects the documents whose lines they read.
    using Statement = std::function<juce::String (const juce::String&)>;
    const auto before = [] (const juce::String& sql) -> Statement
    { return [sql] (const juce::String& tail) { return sql + tail; }; };
    struct Case
    {
        const char* reference;
        Statement present;
        juce::String tail;
        juce::String (*prepare) (const juce::String&);
    };
    const auto same = [] (const juce::String& sql) { return sql; };
    const auto history = [] (const char* serije, const char* vina)
    {
        return DnevnikSerija::getSql() + " WHERE " + DnevnikSerija::getCondition (serije, vina)
               + " GROUP BY g.id ORDER BY g.datum DESC ";
    };
    const auto batch1 = [] (const juce::String& sql)
    { return sql.replace ("{serijaid}", "(1)").replace ("{vinoid}", "(2,5)"); };
    const auto batch2 = [] (const juce::String& sql)
    { return sql.replace ("{serijaid}", "(2)").replace ("{vinoid}", "(NULL)"); };
    // The VAT return takes its condition apart from its grouping.
    const juce::String returnedDocuments = " AND r.status>=30 AND r.tip IN (0,2,10,12)";
    const juce::String returned = returnedDocuments + " GROUP BY r.id ORDER BY datumddv ASC";
    const auto vatReturn = [returnedDocuments] (const juce::String& period) -> Statement
    {
        return [condition = period + returnedDocuments] (const juce::String&)
        { return DDVPregled::sqlFor (condition) + " GROUP BY r.id ORDER BY datumddv ASC"; };
    };
    const Case cases[] = {
        {"document-list.sql", &PregledBazeRacun::getListQuery, " WHERE r.leto=2023 ORDER BY r.id DESC", same},
        {"document-list.sql", &PregledBazeRacun::getListQuery,
         " WHERE (r.tip=0 OR r.tip=2) AND drzava.eu=1 AND " + year + " ORDER BY r.id DESC", same},
        {"document-list.sql", &PregledBazeRacun::getListQuery,
         " WHERE (r.tip=10 OR r.tip=12) ORDER BY r.id DESC LIMIT 1", same},
        {"quick-payments.sql", before (QERTable::getListQuery()), " WHERE r.id IN (1,2,3,4,5,6,7,8,9,10,11,12,13,14,100,899)",
         same},
        {"document-head.sql", before (Racun::documentQuery()), " WHERE r.leto=2024", same},
        {"amount-due.sql", before (Racun::Placaj::getAmountQuery()), "WHERE r.leto=2022", documentColumns},
        {"cash-closing.sql", before (CashReport::sqlTemplate()),
         " WHERE r.datum>='2023-01-01' AND r.datum<'2023-07-01' AND r.status>=30 AND r.tip IN (0,2) ORDER BY "
         "r.leto,r.zaporedna",
         same},
        {"vat-return.sql", vatReturn (march), " WHERE " + march + returned, same},
        {"vat-return.sql", vatReturn (year), " WHERE " + year + returned, same},
        {"vat-book-issued.sql", before (RacuniIzdani::sqlTemplate()),
         " WHERE " + year + " AND r.status>=30 AND r.tip IN (0,2) GROUP BY r.id", same},
        {"vat-book-received.sql", before (RacuniPrejeti::sqlTemplate()),
         " WHERE " + year + " AND r.status>=30 AND r.tip IN (10,12) GROUP BY r.id", same},
        {"general-ledger.sql", before (PorociloGlavna::sqlTemplate()),
         " WHERE " + year + " AND r.status>20 AND o.id IN (14,21,22,32,33) ORDER BY g.datum ASC",
         PorociloGlavna::withAccounts},
        {"tax-audit-heads.sql", before (DavcnaPorocilo::sqlTemplate()),
         " WHERE r.status>=30 AND np.furs AND r.tip IN (0,2) AND " + year + " ORDER BY r.leto,r.zaporedna",
         withTaxNumber},
        // The history of a batch, which finds its journal rows by the batch and its wines.
        {"batch-history.sql", before (history ("(1)", "(2,5)")), {}, batch1},
        {"batch-history.sql", before (history ("(2)", "(NULL)")), {}, batch2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.reference) + c.tail.toStdString());
        const auto reference = referenceText (c.reference);
        ASSERT_TRUE (reference.startsWith ("SELECT "));
        const auto expected = sorted (db.rows ((c.prepare (reference) + c.tail).toStdString()));
        const auto actual = sorted (db.rows (c.prepare (c.present (c.tail)).toStdString()));
        EXPECT_GE (expected.size(), 1u);
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (actual[i], expected[i]) << "row " << i;
    }
}
