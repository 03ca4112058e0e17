/*
 * Fills a test database with sales documents around one closing period and checks the tables that
 * a cash closing shows for them. SetUp inserts the documents through doc and line, each labelled
 * with a short text by which the tests recognise it. The tests then build a table with tab, which
 * goes through ClosingTabFactory, sets the period and reloads, and read the result back with
 * labels and stat. The expected totals were worked out from the inserted lines, so a change to a
 * price, rate or payment method in SetUp changes the expectations further down.
 */
#include "ReportFixture.h"

#include "reports/ReportsScreens.h"
#include "tests/support/TestDocument.h"
#include "ui/browser/ClosingTabFactory.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "ui/browser/Statistika.h"

#include <map>

namespace
{
    constexpr const char* start = "2026-06-01 08:00:00";
    constexpr const char* end = "2026-06-02 08:00:00";
} // namespace

/** Documents of one closing period (from start to end) of every payment
    method, premises and register, with the figures beside them. */
class CashClosingTablesTest : public ReportTest
{
protected:
    // The base SetUp has to run first, since it provides the database, premises and registers used
    // here. Each lastId is read right after its own INSERT, before another insert can replace the
    // value.
    void SetUp() override
    {
        ReportTest::SetUp();
        registerReportsScreens();
        db.exec ("INSERT INTO fubprem (taxnumber, oznakapp, prijava, tip, mesto, active) "
                 "VALUES ('12345678', 'PP2', 1, 'A', 'Drugje', 1)");
        otherPremises = lastId();
        db.exec ("INSERT INTO ddv (opis, stopnja, tip, active) VALUES ('Splosna 2', 22, 1, 1)");
        // A second rate row with the same 22 % and the same kind as the general one. It shows
        // whether the VAT table groups by rate row or merely by percentage.
        secondGeneral = lastId();
        const int general = vatRateOfKind (1), reduced = vatRateOfKind (2);

        // method 2 cash at the start instant: 20.00 + 4.40
        line (doc ("A", 2, 0, start, "24.40"), "2", "10.00", general);
        // method 3 card, method 1: 1.05 + R(0.09975) = 1.15
        line (doc ("B", 3, 1, "2026-06-01 12:00:00", "1.15"), "3", "0.35", reduced);
        // method 1 cheque on the other register, at a second 22 % rate row
        line (doc ("C", 1, 2, "2026-06-01 13:00:00", "100.00", 0, registerB), "1", "100.00", secondGeneral);
        doc ("D", 2, 0, "2026-06-01 14:00:00", "0");               // no lines
        line (doc ("E", 2, 0, end, "6.10"), "1", "5.00", general); // at the end instant: the next closing's
        line (doc ("F", 4, 0, "2026-06-01 15:00:00", "12.20"), "1", "10.00", general);
        line (doc ("G", 5, 0, "2026-06-01 16:00:00", "61.00", 2), "1", "50.00", general);
        line (doc ("H", 6, 0, "2026-06-01 17:00:00", "10.95", 0, registerB), "1", "10.00", reduced);
        line (doc ("I", 7, 0, "2026-06-01 18:00:00", "24.40"), "1", "20.00", general);
        // one rate, methods 0 and 1: per line 0.00 + 0.00, rounded once 0.01
        for (int metoda : {0, 1})
        {
            const int d = doc (metoda == 0 ? "X" : "Y", 5, metoda, "2026-06-01 19:00:00", "0");
            // 0.05 at 9.5 % is 0.00475. X, with method 0, rounds each line to 0.00 and totals
            // 0.10; Y, with method 1, rounds the sum 0.0095 to 0.01 and totals 0.11.
            line (d, "1", "0.05", reduced);
            line (d, "1", "0.05", reduced);
        }
        // The only listed document of the other premises. It appears when a table is asked for
        // premises 0 and must stay out when it is asked for the usual ones.
        line (doc ("P2", 2, 0, "2026-06-01 09:00:00", "12.20", 0, registerA, otherPremises), "1", "10.00", general);

        // never listed: a draft, and documents of other types
        line (doc ("draft", 2, 0, "2026-06-01 10:00:00", "0", 0, registerA, premises, 20), "1", "1.00", general);
        // These share payment method, premises, register and period with A, so the document type
        // alone can keep them out of the lists.
        for (int tip : {1, 3, 4, 5, 6, 10})
            line (doc ("tip" + std::to_string (tip), 2, 0, "2026-06-01 10:00:00", "0", tip), "1", "1.00", general);
    }

    // Zero for reg or prem means the default, registerA and the usual premises. The running
    // sequence gives every document its own number, and status 30 is what the listed documents
    // carry, while the draft has 20.
    int doc (const std::string& label, int nacin, int metoda, const std::string& datum, const std::string& paid,
             int tip = 0, int reg = 0, int prem = 0, int status = 30)
    {
        return TestDocument (db)
            .tip (tip)
            .metoda (metoda)
            .status (status)
            .nacinplacila (nacin)
            .kupec (home)
            .fubprem (prem > 0 ? prem : premises)
            .blagajna (reg > 0 ? reg : registerA)
            .leto (2026)
            .zaporedna (++sequence)
            .oznaka (label)
            .datum (datum)
            .sql ("placanavrednost", paid)
            .insert();
    }

    // The last argument is the id of a row in the ddv table, not a percentage.
    void line (int document, const std::string& kolicina, const std::string& cena, int ddv)
    {
        TestDocument::freeLine (db, document).kolicina (kolicina).cena (cena).ddv (ddv).insert();
    }

    /** A tab as the closing refreshes it. */
    std::unique_ptr<PregledBaze> tab (ClosingTabFactory::Kind kind, int method, int prem, int reg,
                                      const juce::String& from = start, const juce::String& to = end)
    {
        // For a cash table the method argument is a payment method; for vatByRate it is the group
        // of methods that are summed together.
        auto table = ClosingTabFactory::create (kind, method, prem, reg);
        auto* pogoj = dynamic_cast<PorociloPogoj*> (table.get());
        EXPECT_NE (pogoj, nullptr);
        // EXPECT_NE does not leave the function, so this return keeps a failed cast from being
        // dereferenced below. The table then comes back without having been reloaded.
        if (pogoj == nullptr)
            return table;
        // Conditions are cleared before the dates are set, because clearing afterwards would drop
        // the period. The reload comes last so that it sees both dates; an empty text leaves that
        // side of the period unset.
        pogoj->conditions.clear();
        if (from.isNotEmpty())
            pogoj->setStartDate (from);
        if (to.isNotEmpty())
            pogoj->setEndDate (to);
        table->reloadData();
        return table;
    }

    static std::vector<std::string> labels (PregledBaze& table)
    {
        std::vector<std::string> out;
        for (auto* row : table.getRows())
            out.push_back (row->getStringAttribute ("oznakaracuna").toStdString());
        // Sorted so that the comparison does not depend on the order in which the table lists its
        // rows.
        std::sort (out.begin(), out.end());
        return out;
    }

    static double stat (PregledBaze& table, const char* name)
    {
        // -1.0 stands for a table without a statistics bar. A bar that lacks the attribute gives
        // 0.0 instead, the default of getDoubleAttribute, so the two cases stay distinguishable.
        auto* bar = table.getStatistika();
        return bar != nullptr ? bar->getStatsItem()->getDoubleAttribute (name) : -1.0;
    }

    int otherPremises = 0, secondGeneral = 0, sequence = 0;
};

TEST_F (CashClosingTablesTest, cashTabsListTheirMethodPremisesAndRegisterWithTheirTotals)
{
    using K = ClosingTabFactory::Kind;
    // Zero for prem or reg means no restriction, as the cases with C and P2 show. Methods 0 and 8
    // both list documents of every payment method.
    struct Case
    {
        int method, prem, reg;
        std::vector<std::string> rows;
        const char* title;
        double skupaj, placano;
    };
    const int pp = premises, ra = registerA;
    // Skupaj adds the totals of the documents and Placano the paid amounts, and the two may
    // differ. For method 5, G, X and Y give 61.00 + 0.10 + 0.11 = 61.21, while only the 61.00 of G
    // was paid. C is worth 122.00 with 100.00 paid.
    const Case cases[] = {
        // closing type 1
        {2, pp, ra, {"A", "D"}, "PregledCashReport_Blagajna (NP_Gotovina)", 24.40, 24.40},
        {3, pp, ra, {"B"}, "PregledCashReport_Blagajna (NP_Kartica)", 1.15, 1.15},
        {1, pp, ra, {}, "PregledCashReport_Blagajna (NP_Cek)", 0.0, 0.0},
        {1, pp, 0, {"C"}, "PregledCashReport_Blagajna (NP_Cek)", 122.00, 100.00},
        {2, 0, ra, {"A", "D", "P2"}, "PregledCashReport_Blagajna (NP_Gotovina)", 36.60, 36.60},
        // closing type 2
        {5, pp, ra, {"G", "X", "Y"}, "PregledCashReport_Fakture (NP_TRR)", 61.21, 61.00},
        {6, pp, 0, {"H"}, "PregledCashReport_Fakture (NP_ERacun)", 10.95, 10.95},
        {7, pp, ra, {"I"}, "PregledCashReport_Fakture (NP_Kompenzacija)", 24.40, 24.40},
        // in no closing tab, but in the lists of every method
        {4, pp, ra, {"F"}, "PregledCashReport_Fakture (NP_Ziro)", 12.20, 12.20},
        {0, pp, ra, {"A", "B", "D", "F", "G", "I", "X", "Y"}, "PregledCashReport_Fakture", 123.36, 123.15},
        {8,
         0,
         0,
         {"A", "B", "C", "D", "F", "G", "H", "I", "P2", "X", "Y"},
         "PregledCashReport_Fakture",
         268.51,
         246.30},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.method);
        auto table = tab (K::cash, c.method, c.prem, c.reg);
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (labels (*table), c.rows);
        EXPECT_TRUE (dynamic_cast<PorociloPogoj*> (table.get())->getTitle().startsWith (c.title));
        EXPECT_NEAR (stat (*table, "Skupaj"), c.skupaj, 0.001);
        EXPECT_NEAR (stat (*table, "Placano"), c.placano, 0.001);
    }
}

TEST_F (CashClosingTablesTest, aDocumentWithoutLinesHasNoAmounts)
{
    auto table = tab (ClosingTabFactory::Kind::cash, 2, premises, registerA);
    for (auto* row : table->getRows())
        if (row->getStringAttribute ("oznakaracuna") == "D")
        {
            // Missing amounts have to stay empty instead of turning into 0.00, although D itself
            // is listed among the cash documents.
            for (auto* column : {"DDV", "Znesek", "Skupaj"})
                EXPECT_TRUE (row->getStringAttribute (column).isEmpty()) << column;
        }
}

TEST_F (CashClosingTablesTest, aDocumentAtTheBoundaryOfTwoClosingsIsInExactlyOne)
{
    // The start belongs to the period and the end does not. A lies exactly on the end of the first
    // period and is listed only in the second; E lies on the end of the second and is listed only
    // in the third.
    auto first = tab (ClosingTabFactory::Kind::cash, 2, premises, registerA, "2026-05-31 08:00:00", start);
    auto second = tab (ClosingTabFactory::Kind::cash, 2, premises, registerA, start, end);
    auto third = tab (ClosingTabFactory::Kind::cash, 2, premises, registerA, end, "2026-06-03 08:00:00");
    EXPECT_EQ (labels (*first), std::vector<std::string>{});
    EXPECT_EQ (labels (*second), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ (labels (*third), std::vector<std::string>{"E"});
}

TEST_F (CashClosingTablesTest, aQuoteInTheDateTextsDoesNotChangeTheQuery)
{
    // Method, premises and register are all 0, the widest selection. If the text after the quote
    // were read as SQL, its OR would match documents and rows would appear.
    auto table = tab (ClosingTabFactory::Kind::cash, 0, 0, 0, "2026-05-31 08:00:00", "2026-06-01 08:00:00' OR '1'='1");
    EXPECT_EQ (table->getRows().size(), 0);
}

TEST_F (CashClosingTablesTest, vatByRateSumsEachDocumentByItsOwnMethodHighestRateFirst)
{
    struct Case
    {
        int group;
        std::vector<std::string> rows; // Stopnja Osnova Znesek
    };
    const Case cases[] = {
        {1, {"22 20 4.4", "22 100 22", "9.5 1.05 0.1"}},
        {2, {"22 70 15.4", "9.5 10.2 0.96"}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.group);
        auto table = tab (ClosingTabFactory::Kind::vatByRate, c.group, premises, 0);
        ASSERT_NE (table, nullptr);
        EXPECT_TRUE (dynamic_cast<PorociloPogoj*> (table.get())->getTitle().startsWith ("DDVPregledRacuni"));
        std::vector<std::string> rows;
        // Starts above any rate in the data, so the first row passes the descending check.
        double previous = 1000.0;
        for (auto* row : table->getRows())
        {
            const auto rate = row->getDoubleAttribute ("Stopnja");
            EXPECT_LE (rate, previous);
            previous = rate;
            rows.push_back (juce::String (rate).toStdString() + " "
                            + juce::String (row->getDoubleAttribute ("Osnova")).toStdString() + " "
                            + juce::String (row->getDoubleAttribute ("Znesek")).toStdString());
        }
        // Two rows share the rate 22 and their order is not prescribed, so both sides are sorted
        // as text before comparing. The order by rate has already been checked in the loop.
        std::sort (rows.begin(), rows.end(), std::greater<>());
        auto expected = c.rows;
        std::sort (expected.begin(), expected.end(), std::greater<>());
        EXPECT_EQ (rows, expected);
        // The VAT table has no statistics bar, which stat reports as -1.0.
        EXPECT_EQ (stat (*table, "Skupaj"), -1.0);
    }
}

TEST_F (CashClosingTablesTest, aPeriodWithoutDocumentsLeavesEveryClosingTabEmpty)
{
    // Row counts cannot cancel each other out, so a sum of zero proves that every one of the four
    // tables is empty.
    int rows = 0;
    for (int method : {2, 3, 1})
        rows += tab (ClosingTabFactory::Kind::cash, method, premises, registerA, "2027-01-01 00:00:00",
                     "2027-01-02 00:00:00")
                    ->getNumRows();
    rows +=
        tab (ClosingTabFactory::Kind::vatByRate, 1, premises, registerA, "2027-01-01 00:00:00", "2027-01-02 00:00:00")
            ->getNumRows();
    EXPECT_EQ (rows, 0);
}
