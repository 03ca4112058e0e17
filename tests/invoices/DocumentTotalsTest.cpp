/*
 * Checks how a document window's line grid turns quantities, prices, discounts and VAT into totals
 * under calculation methods 0, 1 and 2. Most tests store a document with its lines through the
 * fixture, open a window on it and compare totals, displayed values and row attributes as text.
 * After a row or the method is changed, updateTableContent must run before the totals are read.
 * The last test builds a bare grid to see which method the stored setting selects.
 */
#include "tests/invoices/TotalsFixture.h"

#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"

#include <vector>

namespace
{
    // Amounts are text so that exact decimals reach addLine. ddv is a VAT id, not a rate: here 7
    // means 22 % and 3 means 9.5 %.
    struct Line
    {
        const char *kolicina, *cena, *popust;
        int ddv;
        const char* vrednost; // the line's amount the grid shows
    };

    // vsota and vsotaDDV stand before the document discount, vsotaPopust and vsotaPopustDDV after
    // it; skupaj adds the last two, as in 522.33 + 59.92 = 582.25.
    struct Figures
    {
        const char *vsota, *vsotaDDV, *vsotaPopust, *vsotaPopustDDV, *skupaj;
    };

    struct Document
    {
        const char* name;
        const char* popust;
        std::vector<Line> lines;
        // Indexed by the method number, so the order of the rows matters.
        Figures byMethod[3];
    };

    void expectFigures (const PregledBazePostavka& grid, const Figures& expected, const std::string& where)
    {
        const auto& t = grid.getTotals();
        EXPECT_EQ (t.vsota.toString2().toStdString(), expected.vsota) << where << " vsota";
        EXPECT_EQ (t.vsotaDDV.toString2().toStdString(), expected.vsotaDDV) << where << " vsotaDDV";
        EXPECT_EQ (t.vsotaPopust.toString2().toStdString(), expected.vsotaPopust) << where << " vsotaPopust";
        EXPECT_EQ (t.vsotaPopustDDV.toString2().toStdString(), expected.vsotaPopustDDV) << where << " vsotaPopustDDV";
        EXPECT_EQ (t.getSkupaj().toString2().toStdString(), expected.skupaj) << where << " skupaj";
    }
} // namespace

TEST_F (TotalsTest, handComputedDocumentsGiveTheirTotalsByEveryMethod)
{
    // The methods differ in where VAT is rounded. For V, method 0 rounds on each line: 0.96 + 3.81
    // + 3.54 + 2.37 = 10.68. Method 1 rounds once: 4.763 + 5.90425 gives 10.67. Method 2 rounds
    // per VAT id: 4.76 + 5.90 = 10.66. With 2 x 0.012, method 0 takes VAT from the unrounded
    // 0.024, so each line gives 0.01; the others take 22 % of the rounded 0.06.
    const Document documents[] = {
        {"V, no discounts",
         "0",
         {{"1", "4.35", "0", 7, "4.35"},
          {"2", "8.65", "0", 7, "17.30"},
          {"5", "7.45", "0", 3, "37.25"},
          {"6", "4.15", "0", 3, "24.90"}},
         {{"83.80", "10.68", "83.80", "10.68", "94.48"},
          {"83.80", "10.67", "83.80", "10.67", "94.47"},
          {"83.80", "10.66", "83.80", "10.66", "94.46"}}},
        {"W, document discount 5 %",
         "5",
         {{"24", "12.40", "0", 3, "297.60"},
          {"24", "6.90", "0", 3, "165.60"},
          {"12", "5.90", "0", 7, "70.80"},
          {"3", "5.55", "5", 7, "15.82"}},
         {{"549.82", "63.06", "522.33", "59.92", "582.25"},
          {"549.82", "63.06", "522.33", "59.91", "582.24"},
          {"549.82", "63.06", "522.33", "59.90", "582.23"}}},
        {"one line, document discount 10 %",
         "10",
         {{"1", "10.00", "0", 7, "10.00"}},
         {{"10.00", "2.20", "9.00", "1.98", "10.98"},
          {"10.00", "2.20", "9.00", "1.98", "10.98"},
          {"10.00", "2.20", "9.00", "1.98", "10.98"}}},
        {"three lines of 2 x 0.012",
         "0",
         {{"2", "0.012", "0", 7, "0.02"}, {"2", "0.012", "0", 7, "0.02"}, {"2", "0.012", "0", 7, "0.02"}},
         {{"0.06", "0.03", "0.06", "0.03", "0.09"},
          {"0.06", "0.01", "0.06", "0.01", "0.07"},
          {"0.06", "0.01", "0.06", "0.01", "0.07"}}},
        {"halves away from zero",
         "0",
         {{"1", "0.125", "0", 5, "0.13"}, {"-1", "0.125", "0", 5, "-0.13"}, {"1", "1.005", "0", 5, "1.01"}},
         {{"1.01", "0.00", "1.01", "0.00", "1.01"},
          {"1.01", "0.00", "1.01", "0.00", "1.01"},
          {"1.01", "0.00", "1.01", "0.00", "1.01"}}},
        {"no lines",
         "10",
         {},
         {{"0.00", "0.00", "0.00", "0.00", "0.00"},
          {"0.00", "0.00", "0.00", "0.00", "0.00"},
          {"0.00", "0.00", "0.00", "0.00", "0.00"}}},
    };

    for (const auto& document : documents)
    {
        const int id = addDocument (0, 1, document.popust);
        std::vector<int> lineIds;
        for (const auto& line : document.lines)
            lineIds.push_back (addLine (id, line.kolicina, line.cena, line.popust, line.ddv));

        for (int metoda = 0; metoda < 3; ++metoda)
        {
            const auto where = std::string (document.name) + ", method " + std::to_string (metoda);
            auto window = openDocument (id, 0, metoda, document.popust);
            auto& grid = *window->getLineGrid();

            expectFigures (grid, document.byMethod[metoda], where);
            EXPECT_EQ (grid.vsotaPopustDDV.toString().toStdString(), document.byMethod[metoda].vsotaPopustDDV) << where;
            for (size_t i = 0; i < lineIds.size(); ++i)
            {
                auto* row = rowOfLine (grid, lineIds[i]);
                ASSERT_NE (row, nullptr) << where;
                EXPECT_EQ (row->getStringAttribute ("Vrednost").toStdString(), document.lines[i].vrednost)
                    << where << " line " << i;
            }
        }
    }
}

// The deleted row stays in the grid with the amount it was loaded with, but the totals hold just
// the other line: 10.00 plus 22 % is 12.20.
TEST_F (TotalsTest, aDeletedLineAddsNothingAndKeepsItsAmount)
{
    const int id = addDocument (0, 1);
    addLine (id, "1", "10", "0", 7);
    const int deleted = addLine (id, "2", "3.333", "0", 7);
    auto window = openDocument (id, 0, 1);
    auto& grid = *window->getLineGrid();
    auto* row = rowOfLine (grid, deleted);
    ASSERT_NE (row, nullptr);
    const auto loaded = row->getStringAttribute ("Vrednost");

    SQLtoXml::setDeleted (row, true);
    grid.updateTableContent();
    EXPECT_EQ (grid.getTotals().vsota.toString2(), "10.00");
    EXPECT_EQ (grid.getTotals().getSkupaj().toString2(), "12.20");
    EXPECT_EQ (row->getStringAttribute ("Vrednost"), loaded);
    EXPECT_EQ (grid.vsota.toString(), "10.00");
}

// The quantity is raised to 5 so that a recalculation would show: the line would become 50.00 and
// the total 61.00. With method 3 the update logs an error and leaves totals and row amount alone.
TEST_F (TotalsTest, anUnknownMethodLeavesTheTotalsAsTheyWere)
{
    const int id = addDocument (0, 1);
    const int line = addLine (id, "1", "10", "0", 7);
    auto window = openDocument (id, 0, 1);
    auto& grid = *window->getLineGrid();
    ASSERT_EQ (grid.getTotals().getSkupaj().toString2(), "12.20");

    window->head.metoda = 3;
    rowOfLine (grid, line)->setAttribute ("Kolicina", "5");
    log.clear();
    grid.updateTableContent();

    EXPECT_EQ (grid.getTotals().getSkupaj().toString2(), "12.20");
    EXPECT_EQ (grid.vsota.toString(), "10.00");
    EXPECT_EQ (rowOfLine (grid, line)->getStringAttribute ("Vrednost"), "10.00");
    EXPECT_TRUE (log.contains ("ERROR: nepoznana metoda obracuna:3"));
}

// Method 2 uses one rate per VAT id. Both lines have id 7, so once the last row says 9.5 the whole
// 20.00 is taxed at that rate, giving 1.90 instead of the 3.15 that separate rates would give.
TEST_F (TotalsTest, methodTwoTakesAVatIdsRateFromTheLineNearestTheEndAndLogsTheOtherOnce)
{
    const int id = addDocument (0, 2);
    const int first = addLine (id, "1", "10", "0", 7);
    const int last = addLine (id, "1", "10", "0", 7);
    auto window = openDocument (id, 0, 2);
    auto& grid = *window->getLineGrid();
    ASSERT_EQ (grid.getTotals().vsotaDDV.toString2(), "4.40");

    // The line nearer the end is visited first.
    const bool lastIsNearerTheEnd =
        grid.indexOfRow (rowOfLine (grid, last)) > grid.indexOfRow (rowOfLine (grid, first));
    ASSERT_TRUE (lastIsNearerTheEnd);
    rowOfLine (grid, last)->setAttribute ("DDV", "9.5");
    log.clear();
    grid.updateTableContent();

    EXPECT_EQ (grid.getTotals().vsotaDDV.toString2(), "1.90") << "20.00 at 9.5 %";
    // The message names the first line, whose 22 was not used; the count after it rules out a
    // message for another row.
    EXPECT_EQ (log.count ("ERROR: ddv is different of ddvid:7 stopnja old:9.5 in stopnja new:22 in racun id:"
                          + juce::String (id) + " postavka id:" + juce::String (first)),
               1);
    EXPECT_EQ (log.count ("ERROR: ddv is different"), 1);
}

// The rate has to come from the start of the label, decimal comma included: 10.00 at 9.5 % is
// 0.95, while stopping at the comma would give 0.90.
TEST_F (TotalsTest, aRateChosenInTheVatChooserCountsAtItsRate)
{
    const int id = addDocument (0, 1);
    const int line = addLine (id, "1", "10", "0", 7);
    auto window = openDocument (id, 0, 1);
    auto& grid = *window->getLineGrid();

    // The chooser writes its label into "DDV", not a number.
    auto* row = rowOfLine (grid, line);
    row->setAttribute ("ddvid", 3);
    row->setAttribute ("DDV", u8 ("9,5 - Znižana stopnja - 9,5%"));
    grid.updateTableContent();
    EXPECT_EQ (grid.getTotals().vsotaDDV.toString2(), "0.95");
}

// A value outside 0 to 2 falls back to method 1 with a warning; a missing setting gives 1
// silently.
TEST_F (TotalsTest, theSettingOfTheMethodIsZeroOneOrTwoElseOne)
{
    auto& settings = SettingsStore::current();
    const struct
    {
        const char* setting; // null: missing
        int metoda;
        bool warned;
    } cases[] = {{nullptr, 1, false}, {"0", 0, false}, {"1", 1, false},
                 {"2", 2, false},     {"3", 1, true},  {"-1", 1, true}};

    for (const auto& c : cases)
    {
        if (c.setting == nullptr)
            settings.removeValue (InvoiceSettingKeys::metodaObracuna);
        else
            settings.setValue (InvoiceSettingKeys::metodaObracuna, c.setting);
        log.clear();

        // Built after the setting is written, because the grid's method is already fixed when the
        // constructor returns.
        PregledBazePostavka grid (nullptr, 0);
        EXPECT_EQ (grid.getRacun().metoda, c.metoda) << (c.setting ? c.setting : "missing");
        EXPECT_EQ (grid.getRacun().id, 0);
        EXPECT_EQ (DocumentAmounts::getMetodaObracuna(), c.metoda);
        EXPECT_EQ (log.contains ("WARNING: neznana metoda_obracuna"), c.warned) << (c.setting ? c.setting : "missing");
    }
    // Keeps the last case's -1 from staying in the settings.
    settings.removeValue (InvoiceSettingKeys::metodaObracuna);
}
