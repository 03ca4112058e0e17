/*
 * Checks the SQL condition that picks documents by their VAT date, first as text and then by
 * running it on stored documents. The date column depends on the type: datumopravila for 0 and 2,
 * datumprejeto for 10 and 12, datum for 6 and 1. Input that the builder refuses gives the text
 * "0", which as a WHERE condition is false for every row.
 */
#include "tests/invoices/TotalsFixture.h"

namespace
{
    // The expected text for an empty prefix: the column names stand alone, without the "r." of the
    // first case.
    const char* const bareText = "( (tip IN (0,2) AND datumopravila<'2018-01-01 10:00:00') OR (tip IN (10,12) AND "
                                 "datumprejeto<'2018-01-01 10:00:00') OR (tip IN (6,1) AND datum<'2018-01-01 "
                                 "10:00:00'))";
} // namespace

TEST_F (TotalsTest, theVatDateConditionTakesOnlyAComparisonAndARealDate)
{
    // The first two rows are accepted, one with a prefix and a plain date, the other without a
    // prefix and with a time. The rest must give "0": an empty part, a word that is no comparison,
    // a date with a quote in it, month 13, hour 25 and a date in another notation.
    const struct
    {
        const char *condition, *datum, *prefix, *result;
    } cases[] = {
        {">=", "2018-01-01", "r",
         "( (r.tip IN (0,2) AND r.datumopravila>='2018-01-01') OR (r.tip IN (10,12) AND "
         "r.datumprejeto>='2018-01-01') OR (r.tip IN (6,1) AND r.datum>='2018-01-01'))"},
        {"<", "2018-01-01 10:00:00", "", bareText},
        {"", "2018-01-01", "r", "0"},
        {">=", "", "r", "0"},
        {"; DROP", "2018-01-01", "r", "0"},
        {"LIKE", "2018-01-01", "r", "0"},
        {">=", "2018-01-01' OR '1'='1", "r", "0"},
        {"=", "2018-01-1'", "r", "0"},
        {"=", "2018-13-01", "r", "0"},
        {"=", "2018-01-01 25:00:00", "r", "0"},
        {"=", "01.01.2018", "r", "0"},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so that a message logged by an earlier one can't count for this
        // one.
        log.clear();
        EXPECT_EQ (Racun::getSqlDatumDDV (c.condition, c.datum, c.prefix), c.result)
            << '"' << c.condition << "\" \"" << c.datum << '"';
        // The message has to appear exactly when the result is "0". An accepted condition must log
        // nothing.
        EXPECT_EQ (log.contains ("ERROR: condition or datum is empty!"), juce::String (c.result) == "0")
            << '"' << c.condition << "\" \"" << c.datum << '"';
    }
}

TEST_F (TotalsTest, theVatDateOfEachTypeOfDocumentIsItsOwnDate)
{
    // Each document has its VAT date on 2018-03-01 and its two other dates a year away.
    const struct
    {
        int tip;
        const char* vatDateColumn;
        bool counts;
    } documents[] = {{0, "datumopravila", true}, {2, "datumopravila", true}, {10, "datumprejeto", true},
                     {12, "datumprejeto", true}, {6, "datum", true},         {1, "datum", true},
                     {3, "datum", false}};

    std::vector<std::string> expected;
    for (const auto& d : documents)
    {
        const auto id = std::to_string (TestDocument (db)
                                            .tip (d.tip)
                                            .datum ("2017-03-01")
                                            .datumopravila ("2017-03-01")
                                            .datumprejeto ("2017-03-01")
                                            .insert());
        // Only the column named for the type moves to 2018. If the condition looked at another
        // column, it would find 2017-03-01 and the document would drop out.
        db.exec ("UPDATE racun SET " + std::string (d.vatDateColumn) + "='2018-03-01' WHERE id=" + id);
        if (d.counts)
            expected.push_back (id);
    }

    // Two conditions joined by AND make a range that includes 1 January and excludes 1 April. Type
    // 3 is in none of the groups, so it isn't found even though its datum lies inside.
    const auto condition =
        Racun::getSqlDatumDDV (">=", "2018-01-01", "r") + " AND " + Racun::getSqlDatumDDV ("<", "2018-04-01", "r");
    std::vector<std::string> found;
    for (const auto& row : db.rows ("SELECT r.id FROM racun AS r WHERE " + condition.toStdString() + " ORDER BY r.id"))
        found.push_back (*row[0]);
    EXPECT_EQ (found, expected);

    EXPECT_TRUE (db.rows ("SELECT id FROM racun WHERE " + Racun::getSqlDatumDDV ("=", "x", "").toStdString()).empty())
        << "a refused condition selects nothing";
}
