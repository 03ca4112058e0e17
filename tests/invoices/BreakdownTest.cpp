/*
 * Checks how a document's VAT is split by rate, in the table PregledRacuniDDV and in the summary
 * PovzetekDDV. Documents and their lines are stored first, and both classes then get the same
 * WHERE condition and must agree with the expected texts. The table gives one row per rate, while
 * the summary is asked for one kind of rate at a time. The last two tests cover lines without a
 * rate and a summary that can't be read.
 */
#include "tests/partners/PartnersFixture.h"

#include "data/session/SQLtoXml.h"
#include "invoices/PovzetekDDV.h"
#include "invoices/PregledRacuniDDV.h"
#include "tests/support/TestDocument.h"

namespace
{
    struct Line
    {
        const char* kolicina;
        const char* cena;
        // A null pointer here stores NULL, which must count as no discount.
        const char* popust;
        int ddv;
    };

    /** One breakdown row as texts: rate, base, VAT. */
    using Row = std::array<juce::String, 3>;

    struct Case
    {
        const char* name;
        int metoda;
        const char* documentDiscount;
        std::vector<Line> lines;
        std::vector<Row> breakdown; ///< highest rate first
        Row kind1, kind2;           ///< getVrstica (1) and (2)
    };

    // What the summary gives for a kind of rate that the document does not use.
    const Row none{"NULL", "NULL", "NULL"};
} // namespace

using VatBreakdown = PartnersTest;

// Rates of a new database: 7 is 22 % of kind 1, 3 is 9.5 % of kind 2, 1 is a
// deleted 20 % of kind 1.
TEST_F (VatBreakdown, ratesBasesAndVatOfADocumentByItsMethod)
{
    // Each line of 0.334 rounds to 0.33, so the base is 0.99 by the three methods and not the 1.00
    // that 1.002 would give. Method 0 also rounds the VAT line by line, 3 x 0.07 = 0.21, while
    // methods 1 and 2 take it from the sum: 0.2178 becomes 0.22.
    const std::vector<Line> thirds{{"1", "0.334", "0", 7}, {"1", "0.334", "0", 7}, {"1", "0.334", "0", 7}};
    // The discounts apply one after the other: 4 x 25 is 100, less 50 % is 50, less 10 % is 45.00,
    // with a VAT of 9.90. A full line discount still leaves a row of zeros, whereas a document
    // without lines has no rows. The VAT also rounds halves away from zero: 9.5 % of 7.00 is
    // 0.665, shown as 0.67.
    const Case cases[] = {
        {"three thirds, method 0", 0, "0", thirds, {{"22.00", "0.99", "0.21"}}, {"22.00", "0.99", "0.21"}, none},
        {"three thirds, method 1", 1, "0", thirds, {{"22.00", "0.99", "0.22"}}, {"22.00", "0.99", "0.22"}, none},
        {"three thirds, method 2", 2, "0", thirds, {{"22.00", "0.99", "0.22"}}, {"22.00", "0.99", "0.22"}, none},
        {"two rates",
         1,
         "0",
         {{"2", "5", "0", 3}, {"1", "10", "0", 7}},
         {{"22.00", "10.00", "2.20"}, {"9.50", "10.00", "0.95"}},
         {"22.00", "10.00", "2.20"},
         {"9.50", "10.00", "0.95"}},
        {"no lines", 1, "0", {}, {}, none, none},
        {"a full line discount",
         0,
         "0",
         {{"3", "7.77", "100", 7}},
         {{"22.00", "0.00", "0.00"}},
         {"22.00", "0.00", "0.00"},
         none},
        {"two rates of one kind: the higher",
         1,
         "0",
         {{"1", "100", "0", 1}, {"1", "100", "0", 7}},
         {{"22.00", "100.00", "22.00"}, {"20.00", "100.00", "20.00"}},
         {"22.00", "100.00", "22.00"},
         none},
        // Halves go away from zero on exact decimals: 389.70 x 53.25 is 20751.525.
        {"a half cent",
         1,
         "0",
         {{"389.70", "53.25", "0", 3}},
         {{"9.50", "20751.53", "1971.40"}},
         none,
         {"9.50", "20751.53", "1971.40"}},
        {"a credit note's half cent",
         0,
         "0",
         {{"-1", "0.125", "0", 7}},
         {{"22.00", "-0.13", "-0.03"}},
         {"22.00", "-0.13", "-0.03"},
         none},
        {"both discounts",
         2,
         "10",
         {{"4", "25", "50", 7}},
         {{"22.00", "45.00", "9.90"}},
         {"22.00", "45.00", "9.90"},
         none},
        // Method 1 rounds only the document's VAT: 26.1866 + 4.218 = 30.4046
        // is 30.40, while the rates' own roundings would print 26.19 + 4.22.
        // The cent over comes off 22 %, whose rounding gained the most.
        {"method 1, the rates share the document's VAT",
         1,
         "0",
         {{"1", "119.03", "0", 7}, {"1", "44.40", "0", 3}},
         {{"22.00", "119.03", "26.18"}, {"9.50", "44.40", "4.22"}},
         {"22.00", "119.03", "26.18"},
         {"9.50", "44.40", "4.22"}},
        {"method 1, its credit note",
         1,
         "0",
         {{"-1", "119.03", "0", 7}, {"-1", "44.40", "0", 3}},
         {{"22.00", "-119.03", "-26.18"}, {"9.50", "-44.40", "-4.22"}},
         {"22.00", "-119.03", "-26.18"},
         {"9.50", "-44.40", "-4.22"}},
        {"method 2 of the same lines rounds each rate",
         2,
         "0",
         {{"1", "119.03", "0", 7}, {"1", "44.40", "0", 3}},
         {{"22.00", "119.03", "26.19"}, {"9.50", "44.40", "4.22"}},
         {"22.00", "119.03", "26.19"},
         {"9.50", "44.40", "4.22"}},
        {"no discount stored",
         1,
         "0",
         {{"2", "3.5", nullptr, 3}},
         {{"9.50", "7.00", "0.67"}},
         none,
         {"9.50", "7.00", "0.67"}},
    };

    for (auto& c : cases)
    {
        const int document = TestDocument (db).metoda (c.metoda).sql ("popust", c.documentDiscount).insert();
        for (auto& line : c.lines)
            TestDocument::Line (db, document)
                .artikel (1)
                .kolicina (line.kolicina)
                .cena (line.cena)
                .sql ("popust", line.popust != nullptr ? line.popust : "NULL")
                .ddv (line.ddv)
                .insert();
        // The documents of earlier cases stay in the database, so the condition limits both views
        // to the lines of this one.
        const auto condition = "WHERE p.racun=" + juce::String (document);

        PregledRacuniDDV table (condition);
        // The table's rows are read only after it has settled.
        settle();
        // An ASSERT, because the loop below reads a row for each expected one.
        ASSERT_EQ (table.getNumRows(), (int) c.breakdown.size()) << c.name;
        for (size_t i = 0; i < c.breakdown.size(); ++i)
        {
            auto* row = table.getRow ((int) i);
            const Row shown{row->getStringAttribute ("Stopnja"), row->getStringAttribute ("Osnova"),
                            row->getStringAttribute ("Znesek")};
            // Compared by position, so the order from the highest rate down is checked as well.
            EXPECT_EQ (shown, c.breakdown[i]) << c.name << ", row " << i;
        }

        SQLtoXml connection;
        const PovzetekDDV summary (&connection, condition);
        auto asRow = [] (const DDVVrstica& v) { return Row{v.stopnja, v.osnova, v.znesek}; };
        EXPECT_EQ (asRow (summary.getVrstica (1)), c.kind1) << c.name;
        EXPECT_EQ (asRow (summary.getVrstica (2)), c.kind2) << c.name;
        // No case uses a rate of kind 3, so its row must stay empty throughout.
        EXPECT_EQ (asRow (summary.getVrstica (3)), none) << c.name;
    }
}

TEST_F (VatBreakdown, linesWithoutARateFormTheirOwnGroupLast)
{
    TestDocument (db).metoda (1).insert();
    // The literal 1 here and in the conditions below relies on the document just inserted being
    // the first in this database.
    TestDocument::Line (db, 1).artikel (1).kolicina ("1").cena ("10").popust (0).sql ("ddv", "NULL").insert();
    TestDocument::Line (db, 1).artikel (1).kolicina ("1").cena ("5").popust (0).ddv (7).insert();

    PregledRacuniDDV table ("WHERE p.racun=1");
    settle();
    ASSERT_EQ (table.getNumRows(), 2);
    EXPECT_EQ (table.getRow (0)->getStringAttribute ("Stopnja"), "22.00");
    // The line without a rate was stored first but must come second, after the rated one.
    EXPECT_EQ (table.getRow (1)->getStringAttribute ("Osnova"), "10.00");
    // The table leaves the VAT of unrated lines empty, while the summary below gives 0.00 for the
    // same group.
    EXPECT_EQ (table.getRow (1)->getStringAttribute ("Znesek"), juce::String());

    SQLtoXml connection;
    // Kind 0 asks for the lines that have no rate.
    const auto unrated = PovzetekDDV (&connection, "WHERE p.racun=1").getVrstica (0);
    EXPECT_EQ (unrated.osnova, "10.00");
    EXPECT_EQ (unrated.znesek, "0.00");
}

TEST_F (VatBreakdown, withoutAConnectionOrWithAFailedQueryEveryTextIsNull)
{
    // Without a connection the summary must still be built and give "NULL" texts.
    EXPECT_EQ (PovzetekDDV (nullptr, "WHERE p.racun=1").getVrstica (1).osnova, "NULL");

    SQLtoXml connection;
    // Leaves a result of one row on the connection. The summary's own query then fails on an
    // unknown column, and the row count at the end shows that the earlier result was not replaced.
    connection.sqlQuery ("SELECT 1 AS x");
    const auto failed = PovzetekDDV (&connection, "WHERE p.nothing=1").getVrstica (1);
    EXPECT_EQ (failed.stopnja, "NULL");
    EXPECT_EQ (failed.znesek, "NULL");
    EXPECT_EQ (connection.getNumRows(), 1) << "the connection's own result stays";
}
