/*
 * Checks how ZalogaVina works out the wine stock of a past moment: it starts from today's stock
 * rows, undoes the movements booked later and gives one row per vessel. The fixture builds vessels
 * that isolate single rules, such as the day boundary, typing, rounding leftovers and transfers
 * between cellars. PorociloZalogVina is then tested as the report that takes over those rows, adds
 * a title and warns of negative volumes. A last test generates a long history, remembers the true
 * stock at chosen moments and compares it with the computed one.
 */
#include "WineCellarFixture.h"

#include "reports/PorociloTypes.h"
#include "reports/PorociloZalogVina.h"
#include "reports/ReportsScreens.h"
#include "reports/ZalogaVina.h"

#include <cmath>
#include <map>
#include <random>
#include <set>

namespace
{
    // The report is given the day at midnight and turns it into the day's last second. ZalogaVina
    // takes its moment literally, so tests that use it directly pass dayEnd.
    constexpr const char* reportDay = "2026-03-10 00:00:00";
    constexpr const char* dayEnd = "2026-03-10 23:59:59";

    klet cellarOf (int id, const char* name)
    {
        klet k;
        k.id = id;
        k.ime = name;
        return k;
    }

    // For lists whose order is not fixed. Repeated names collapse, so this tells which names
    // occur, not how often.
    std::set<juce::String> partsOf (const juce::String& list)
    {
        auto parts = juce::StringArray::fromTokens (list, ",", "");
        return {parts.begin(), parts.end()};
    }

    /** Label -> row of the computed stock. */
    std::map<juce::String, juce::XmlElement*> rowsByLabel (SQLtoXml& result)
    {
        // The elements still belong to the result, so the map is valid only as long as that
        // result. Two rows with the same label would leave one entry, which is why a test compares
        // getNumRows() as well.
        std::map<juce::String, juce::XmlElement*> rows;
        for (auto* row : result.getRows())
            rows[row->getStringAttribute ("posodaoznaka")] = row;
        return rows;
    }
} // namespace

/**
    One cellar whose vessels each show one rule of the stock on 10 March 2026
    (the report day), with movements and typings before, on and after it.
*/
class WineStockTest : public WineCellarTest
{
protected:
    void SetUp() override
    {
        WineCellarTest::SetUp();
        sauv23 = wine (homePlot, sauvignon, 2023);
        sauv21 = wine (homePlot, sauvignon, 2021);
        merlot22 = wine (euPlot, merlot, 2022);
        muskat24 = wine (foreignPlot, muskat, 2024);

        // Emptied after the day: no stock row now.
        const int emptied = vessel (cellarA, "E1");
        // Direction 2 is out, 1 is in. With no stock row today, the 300 l have to come from the
        // undone withdrawal alone.
        move (emptied, sauv23, 2, 300, "2026-03-12 08:00:00");

        // 40 l came in at the day's last second, 10 l a second later.
        const int boundary = vessel (cellarA, "B1");
        // stock() writes today's figure. Undoing only the later arrival gives 100 - 10 = 90; the
        // 40 l booked at the last second still belong to the day.
        stock (boundary, sauv23, 100);
        move (boundary, sauv23, 1, 40, dayEnd);
        move (boundary, sauv23, 1, 10, "2026-03-11 00:00:00");

        // Three wines, typed before the day and still.
        three = vessel (cellarA, "M3");
        stock (three, sauv23, 100);
        stock (three, merlot22, 50);
        stock (three, muskat24, 25);
        // The typing decides variety and vintage of the whole vessel, although two other varieties
        // are in it: 175 l count as Sauvignon 2023.
        typing (three, sauvignon, 2023, "2026-01-01 10:00:00", true);

        // Typed only after the day.
        const int typedLater = vessel (cellarA, "TN");
        // Three wines but two varieties, so the expected count is 2. With no typing in force on
        // the day, both variety names are listed and the vintage is the smallest, 2021.
        stock (typedLater, sauv23, 60);
        stock (typedLater, muskat24, 40);
        stock (typedLater, sauv21, 20);
        typing (typedLater, merlot, 2025, "2026-03-15 10:00:00", true);

        // Typed on the day, untyped since.
        const int typedThen = vessel (cellarA, "TD");
        stock (typedThen, merlot22, 80);
        typing (typedThen, merlot, 2022, "2026-02-01 10:00:00", false);
        // Variety 1 with vintage 0 stands for no typing. It is dated after the report day, so the
        // earlier Merlot typing still holds then.
        typing (typedThen, 1, 0, "2026-03-20 10:00:00", true);

        // The latest typing up to the day names no variety.
        const int untypedThen = vessel (cellarA, "TX");
        stock (untypedThen, muskat24, 30);
        typing (untypedThen, merlot, 2022, "2026-01-05 10:00:00", false);
        // This entry ends the Merlot typing before the report day, so the row must name the wine
        // itself, Rumeni muskat 2024, and not fall back to the older typing.
        typing (untypedThen, 1, 0, "2026-02-05 10:00:00", true);

        // A rounding leftover, and less than nothing.
        const int leftover = vessel (cellarA, "R7");
        // 50.0000001 - 50 leaves 1e-7 l, which is below the threshold and gives no row. The next
        // vessel ends at 20 - 20.5 = -0.5 l, which is kept and reported.
        stock (leftover, sauv23, 50.0000001);
        move (leftover, sauv23, 1, 50, "2026-03-11 09:00:00");
        const int negative = vessel (cellarA, "N5");
        stock (negative, sauv23, 20);
        move (negative, sauv23, 1, 20.5, "2026-03-11 09:30:00");

        // 70 l moved from the new cellar into the old one after the day.
        const int intoA = vessel (cellarA, "A2");
        const int fromB = vessel (cellarB, "B2");
        stock (intoA, sauv21, 100);
        stock (fromB, sauv21, 30);
        // Both halves of the transfer share one journal row, which supplies their time, so the
        // time argument stays empty. Undoing them gives 100 - 70 = 30 l in A2 and 30 + 70 = 100 l
        // in B2.
        const int transfer = journal ("2026-03-13 12:00:00");
        move (fromB, sauv21, 2, 70, {}, transfer);
        move (intoA, sauv21, 1, 70, {}, transfer);
    }

    /** The stock computed as the report window asks for it. */
    std::unique_ptr<ZalogaVina> compute (const juce::String& day, klet cellar = {}, int rowLimit = -1)
    {
        // The settings have to be in place before reloadPregled(), which reads them. The result
        // borrows the fixture's source, so it must not outlive the test; a default cellar means no
        // restriction, and row limit -1 means no limit.
        auto stockOnDay = std::make_unique<ZalogaVina> (&source);
        stockOnDay->conditions.clear();
        stockOnDay->limit = rowLimit;
        stockOnDay->startDate = day;
        stockOnDay->setKletIDN (cellar, 1);
        lastResult = stockOnDay->reloadPregled();
        return stockOnDay;
    }

    SQLtoXml source;
    // Return value of the last reloadPregled(), kept here because compute() returns the object
    // itself.
    bool lastResult = false;
    int sauv23 = 0, sauv21 = 0, merlot22 = 0, muskat24 = 0, three = 0;
};

TEST_F (WineStockTest, rollsTheStockBackToTheEndOfTheDayOneRowPerVessel)
{
    auto stockOnDay = compute (dayEnd);
    ASSERT_NE (stockOnDay->getData(), nullptr);
    // False does not mean that there are no rows: the data is complete, and the negative vessel is
    // among it.
    EXPECT_FALSE (lastResult) << "N5 is left with less than nothing";
    auto rows = rowsByLabel (*stockOnDay->getData());

    struct Case
    {
        const char* label;
        double volume;
        int count;
        std::set<juce::String> tipizacija;
        const char* tip; ///< comma-separated parts in any order
        int letnik;
    };
    // R7 is missing on purpose, so nine of the ten vessels are expected. M3 holds a red wine too,
    // yet its tip is white alone, because tip follows the typing.
    const Case cases[] = {
        {"E1", 300, 1, {"Sauvignon"}, "belovino", 2023},
        {"B1", 90, 1, {"Sauvignon"}, "belovino", 2023},
        {"M3", 175, 3, {"Sauvignon"}, "belovino", 2023},
        {"TN", 120, 2, {"Sauvignon", "Rumeni muskat"}, "belovino", 2021},
        {"TD", 80, 1, {"Merlot"}, "rdecevino", 2022},
        {"TX", 30, 1, {"Rumeni muskat"}, "belovino", 2024},
        {"N5", -0.5, 1, {"Sauvignon"}, "belovino", 2023},
        {"A2", 30, 1, {"Sauvignon"}, "belovino", 2021},
        {"B2", 100, 1, {"Sauvignon"}, "belovino", 2021},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ASSERT_EQ (rows.count (c.label), 1u);
        auto* row = rows[c.label];
        EXPECT_NEAR (row->getDoubleAttribute ("volumen"), c.volume, 1e-9);
        EXPECT_EQ (row->getIntAttribute ("count"), c.count);
        EXPECT_EQ (partsOf (row->getStringAttribute ("tipizacija")), c.tipizacija);
        EXPECT_EQ (row->getStringAttribute ("tip"), c.tip);
        EXPECT_EQ (row->getIntAttribute ("letnik"), c.letnik);
    }
    EXPECT_EQ (rows.count ("R7"), 0u) << "a leftover of 1e-7 l is no stock";
    // The lookups by label would miss an additional or a doubled row; the row count does not.
    EXPECT_EQ (stockOnDay->getData()->getNumRows(), (int) std::size (cases));
    EXPECT_TRUE (log.contains ("ERROR: smer prenosa je ven, vendar v zalogi je premalo.  volumen:-0.5"));
}

TEST_F (WineStockTest, aTypedVesselListsTheOtherWinesFirstThenItsFirstRow)
{
    auto stockOnDay = compute (dayEnd);
    auto* row = stockOnDay->getRowByPosoda (three);
    ASSERT_NE (row, nullptr);

    // The row kept is the vessel's first stock row; its wine's name comes last.
    const auto firstWine = db.value ("SELECT s.sorta FROM zaloga AS z JOIN vino AS v ON v.id=z.vino JOIN sorta AS s "
                                     "ON s.id=v.sorta WHERE z.id="
                                     + row->getStringAttribute ("zid").toStdString());
    // Split into an array and not a set, because the position of the last name is what matters
    // here.
    auto names = juce::StringArray::fromTokens (row->getStringAttribute ("sorta"), ",", "");
    ASSERT_EQ (names.size(), 3);
    EXPECT_EQ (names[2].toStdString(), firstWine);
    EXPECT_EQ (partsOf (row->getStringAttribute ("sorta")),
               (std::set<juce::String>{"Sauvignon", "Merlot", "Rumeni muskat"}));
    // Unlike tip, sortatip describes the wines really in the vessel, so the Merlot adds the red
    // type.
    EXPECT_EQ (partsOf (row->getStringAttribute ("sortatip")), (std::set<juce::String>{"belovino", "rdecevino"}));
    // This vintage ignores the typing as well: the wines are of 2023, 2022 and 2024, while letnik
    // shows the typed 2023.
    EXPECT_EQ (row->getIntAttribute ("vinoletnik"), 2022) << "the smallest vintage";
}

TEST_F (WineStockTest, aChosenCellarKeepsItsVesselsAfterTheRollBack)
{
    struct Case
    {
        klet cellar;
        const char* kept;
        double volume;
        const char* gone;
    };
    // Today's volumes are the other way round, 100 l in A2 and 30 l in B2. Expecting 30 and 100
    // proves that the transfer between cellars is undone even when just one of them is chosen.
    const Case cases[] = {{cellarOf (cellarA, "Stara klet"), "A2", 30, "B2"},
                          {cellarOf (cellarB, "Nova klet"), "B2", 100, "A2"}};
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.kept);
        auto stockOnDay = compute (dayEnd, c.cellar);
        auto rows = rowsByLabel (*stockOnDay->getData());
        ASSERT_EQ (rows.count (c.kept), 1u);
        EXPECT_NEAR (rows[c.kept]->getDoubleAttribute ("volumen"), c.volume, 1e-9);
        EXPECT_EQ (rows.count (c.gone), 0u);
        for (auto& [label, row] : rows)
            EXPECT_EQ (row->getIntAttribute ("kletid"), c.cellar.id) << label;
    }
}

TEST_F (WineStockTest, withoutLaterMovementsTheStockIsTodaysGroupedByVessel)
{
    // The moment lies after the fixture's last movement, so there is nothing to undo. N5 then
    // holds its 20 l of today and the call succeeds.
    auto stockOnDay = compute ("2027-01-01 23:59:59");
    EXPECT_TRUE (lastResult);
    std::map<juce::String, double> expected;
    // Summed straight from the stock table as an independent check, with the same 1e-6 limit below
    // which a vessel counts as empty.
    for (auto& row : db.rows ("SELECT p.oznaka, SUM(z.volumen) FROM zaloga AS z JOIN posoda AS p ON p.id=z.posoda "
                              "GROUP BY p.id HAVING ABS(SUM(z.volumen))>=1e-6"))
        expected[juce::String (*row[0])] = std::stod (*row[1]);
    std::map<juce::String, double> computed;
    // Indexing below would create a missing label with volume 0, so a lost vessel shows up as a
    // wrong volume and does not crash the test.
    for (auto& [label, row] : rowsByLabel (*stockOnDay->getData()))
        computed[label] = row->getDoubleAttribute ("volumen");
    ASSERT_EQ (computed.size(), expected.size());
    for (auto& [label, volume] : expected)
        EXPECT_NEAR (computed[label], volume, 1e-9) << label;
    EXPECT_EQ (rowsByLabel (*stockOnDay->getData())["TN"]->getStringAttribute ("tipizacija"), "Merlot")
        << "typed by then";
}

TEST_F (WineStockTest, rowLimitZeroGivesAnEmptyRegister)
{
    auto stockOnDay = compute (dayEnd, {}, 0);
    // With limit 0 there is still a data object without rows, unlike before loading, when
    // getData() is null.
    ASSERT_NE (stockOnDay->getData(), nullptr);
    EXPECT_EQ (stockOnDay->getData()->getNumRows(), 0);
    EXPECT_EQ (stockOnDay->getTotalVolume(), 0.0);
}

TEST_F (WineStockTest, beforeAnyComputationThereIsNothingToRead)
{
    ZalogaVina unloaded (&source);
    // Reading too early gives 0 and a log entry; the two calls below answer null, so callers have
    // to test the pointer.
    EXPECT_EQ (unloaded.getTotalVolume(), 0.0);
    EXPECT_TRUE (log.contains ("ERROR zaloge niso se nalozene"));
    EXPECT_EQ (unloaded.getRowByPosoda (three), nullptr);
    EXPECT_EQ (unloaded.addRow (three, 5.0), nullptr);

    ZalogaVina withoutData (nullptr);
    // A moment is set so that the missing database is the one reason left for the failure.
    withoutData.startDate = dayEnd;
    EXPECT_FALSE (withoutData.reloadPregled());
    EXPECT_TRUE (log.contains ("ERROR: ni baze podatkov."));
    EXPECT_EQ (withoutData.getData(), nullptr);
}

TEST_F (WineStockTest, theReportTakesTheRowsTitlesThemAndWarnsOfANegativeVolume)
{
    // The date pattern is itself a translation key, so the title shows 10.03.2026. The text for
    // the cellar appears in the title just when a cellar is chosen.
    useTranslations ("\"%Y-%m-%d\" = \"%d.%m.%Y\"\n"
                     "\"porocilozalogvina_naslov_porocila\" = \"Zaloga vina\"\n"
                     "\"porocilozalogvina_naslov_dodatno\" = \"v kleti\"\n"
                     "\"Porocilo_dne\" = \" na dan \"\n");
    PorociloTypes::clear();
    registerReportsScreens();
    auto made = PorociloTypes::getMaker (4)();
    auto* report = dynamic_cast<PorociloZalogVina*> (made.get());
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getNumRows(), 0) << "made empty";
    EXPECT_TRUE (report->usesStartDate() && report->usesKlet());
    EXPECT_FALSE (report->usesEndDate() || report->usesStranka() || report->usesSerija() || report->usesArtikel()
                  || report->usesSkladisce() || report->hasOwnPrint());

    struct Case
    {
        klet cellar;
        const char* title;
        bool warned;
    };
    // Without a cellar the rows include N5 with -0.5 l, which raises the warning. The new cellar
    // holds B2 alone, so it gives one row and no dialog.
    const Case cases[] = {
        {{}, "Zaloga vina na dan 10.03.2026", true},
        {cellarOf (cellarB, "Nova klet"), "Zaloga vina v kleti \"Nova klet\" na dan 10.03.2026", false},
    };
    // Both cases use the same report object, so the second also shows that title, rows and cellar
    // of the first are replaced.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // The list of shown dialogs keeps growing across the cases, so a new warning is recognised
        // by the increase.
        const auto shownBefore = dialogs.getShown().size();
        report->conditions.clear();
        report->limit = -1;
        report->setStartDate (reportDay);
        EXPECT_EQ (report->getStartDate(), dayEnd);
        report->setKletIDN (c.cellar, 1);
        report->reloadData();

        EXPECT_EQ (report->getTitle(), c.title);
        // The name is qualified to reach the ZalogaVina base of the report. Its pointer is null
        // after loading because the rows now belong to the report.
        EXPECT_EQ (report->ZalogaVina::getData(), nullptr) << "the rows moved into the report";
        EXPECT_EQ (report->getNumRows(), c.cellar.id > 0 ? 1 : 9);
        EXPECT_EQ (dialogs.getShown().size() > shownBefore, c.warned);
        if (c.warned)
        {
            EXPECT_EQ (dialogs.getShown().back().text, "opozorilo negativne vrednosti zalog");
        }
    }
    PorociloTypes::clear();
}

/**
    A cellar of 50 vessels and 5 000 movements over two years, generated with
    its history: the stock at any moment is known from the generation itself.
*/
TEST_F (WineCellarTest, theStockOnADayIsTheOneTheHistoryHadThen)
{
    // Two of the four wines are Sauvignon, so a vessel's number of varieties can be smaller than
    // its number of wines. This test uses the plain cellar fixture, because the vessels of
    // WineStockTest would appear as additional rows.
    const int wines[] = {wine (homePlot, sauvignon, 2020), wine (homePlot, merlot, 2021), wine (euPlot, muskat, 2022),
                         wine (foreignPlot, sauvignon, 2023)};
    std::vector<int> vessels;
    for (int i = 0; i < 50; ++i)
        vessels.push_back (vessel (i % 3 == 0 ? cellarB : cellarA, "P" + std::to_string (i)));

    // Must stay in ascending order, because the generator below passes through them once with
    // nextDay.
    const std::vector<std::string> days = {"2024-06-30 23:59:59", "2025-01-15 23:59:59", "2025-09-30 23:59:59"};
    std::vector<std::map<int, std::map<int, double>>> stockAt (days.size()); // day -> vessel -> wine -> volume
    std::map<int, std::map<int, double>> now;

    // The fixed seed repeats the same history on each run, so a failure can be reproduced.
    std::mt19937 random (68);
    // JUCE counts months from 0, so this is 1 January 2024 at 08:00. At three-hour steps the last
    // of the 5000 movements falls in mid-September 2025.
    const auto start = juce::Time (2024, 0, 1, 8, 0, 0);
    std::string journalRows, movementRows;
    // The movements refer to journal rows by ids worked out in advance: movement i belongs to
    // firstJournal + i. This needs ids that continue from the highest one, and no other journal
    // row may be inserted before the loop ends.
    const int firstJournal = std::stoi (db.value ("SELECT COALESCE(MAX(id),0)+1 FROM glavna"));
    size_t nextDay = 0;
    for (int i = 0; i < 5000; ++i)
    {
        // Every movement three hours after the one before.
        const auto at = start + juce::RelativeTime::hours (3.0 * i);
        const auto text = at.formatted ("%Y-%m-%d %H:%M:%S").toStdString();
        // The snapshot is taken before the first later movement is applied, so a movement at
        // exactly 23:59:59 would still belong to the day. Text in this date format sorts by time,
        // which makes the string comparison valid.
        while (nextDay < days.size() && text > days[nextDay])
            stockAt[nextDay++] = now;

        const int posoda = vessels[random() % vessels.size()];
        const int vino = wines[random() % std::size (wines)];
        // A reference into the nested map, created as 0 on first use, so the change below updates
        // the running stock directly.
        double& held = now[posoda][vino];
        const bool out = held > 0.0 && random() % 2 == 0;
        // A withdrawal takes 20 to 99 per cent of what is held, so a vessel is not overdrawn: of
        // 200 l with a draw of 30 it takes 200 * 0.5 = 100. An arrival is 10.00 to 499.99 l. Both
        // have two decimals, the precision written to the database, so the tracked stock and the
        // stored movements agree.
        const double volume = out ? std::round (held * (0.2 + (random() % 80) / 100.0) * 100.0) / 100.0
                                  : (double) (10 + random() % 490) + (random() % 100) / 100.0;
        held += out ? -volume : volume;

        journalRows += (journalRows.empty() ? "" : ",") + std::string ("(6,'") + text + "','" + text + "')";
        movementRows += (movementRows.empty() ? "" : ",") + std::string ("(") + std::to_string (firstJournal + i) + ","
                        + std::to_string (posoda) + "," + std::to_string (vino) + "," + (out ? "2" : "1") + ","
                        + juce::String (volume, 2).toStdString() + ")";
        // Rows are sent in blocks of 500. The number of movements has to be a multiple of 500,
        // because rows left over after the loop would not be written.
        if (i % 500 == 499)
        {
            db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES " + journalRows);
            db.exec ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) VALUES " + movementRows);
            journalRows.clear();
            movementRows.clear();
        }
    }
    // The last day lies after the final movement, so its snapshot is taken here and equals today's
    // stock.
    while (nextDay < days.size())
        stockAt[nextDay++] = now;
    // Today's stock is the end of the history, from which the computation has to work backwards.
    // Remainders of floating-point subtraction are not stored.
    for (auto& [posoda, held] : now)
        for (auto& [vino, volume] : held)
            if (std::abs (volume) > 1e-9)
                stock (posoda, vino, volume);

    SQLtoXml source;
    for (size_t d = 0; d < days.size(); ++d)
    {
        SCOPED_TRACE (days[d]);
        ZalogaVina stockOnDay (&source);
        stockOnDay.startDate = days[d];
        // True is expected because the generator does not let a vessel fall below zero.
        EXPECT_TRUE (stockOnDay.reloadPregled());
        ASSERT_NE (stockOnDay.getData(), nullptr);

        std::map<int, std::pair<double, int>> expected; // vessel -> volume, varieties
        for (auto& [posoda, held] : stockAt[d])
        {
            double total = 0.0;
            std::set<int> varieties;
            // Wines below 1e-6 l count neither towards the volume nor towards the varieties, as a
            // wine drawn empty can leave a tiny remainder.
            for (auto& [vino, volume] : held)
                if (std::abs (volume) >= 1e-6)
                {
                    total += volume;
                    varieties.insert (
                        std::stoi (db.value ("SELECT sorta FROM vino WHERE id=" + std::to_string (vino))));
                }
            // A vessel with nothing left is not expected at all, since the computed stock has no
            // row for it.
            if (!varieties.empty())
                expected[posoda] = {total, (int) varieties.size()};
        }

        std::map<int, std::pair<double, int>> computed;
        for (auto* row : stockOnDay.getData()->getRows())
            computed[row->getIntAttribute ("posodaid")] = {row->getDoubleAttribute ("volumen"),
                                                           row->getIntAttribute ("count")};
        // Equal sizes, together with the lookups below, show that both sides name the same
        // vessels.
        ASSERT_EQ (computed.size(), expected.size());
        for (auto& [posoda, figures] : expected)
        {
            // The tolerance allows for the rounding that builds up when many movements are undone
            // one after another.
            EXPECT_NEAR (computed[posoda].first, figures.first, 1e-6) << posoda;
            EXPECT_EQ (computed[posoda].second, figures.second) << posoda;
        }
    }
}
