/*
 * Checks the stock of articles as it stood at the end of a chosen day, which the report derives
 * from today's counts by taking back every later movement. The fixture writes lots with their
 * present count and adds dated movements beside them; load then runs the report for 10 March 2024,
 * and lots reduces its rows to a map that can be compared. The tests cover the choice of
 * warehouse, the title, failed queries, the data object used without the report, a large random
 * stock and the registration of the report. Movement dates matter to the second, because the day
 * includes 23:59:59.
 */
#include "ReportFixture.h"

#include "reports/PorociloTypes.h"
#include "reports/PorociloZalogArtiklov.h"
#include "reports/ReportsScreens.h"
#include "tests/support/LogCapture.h"

#include <map>

/**
    Lots of bottled wine (0.75 l bottles), goods and another article type in
    two warehouses, with movements before, at the end of and after 10 March
    2024; each lot's count on that day is given beside it.
*/
class ArticleStockTest : public ReportTest
{
protected:
    // The base class has to be set up first, since the database and the first warehouse come from
    // it. Each lastId call must follow its insert directly, before another insert replaces the
    // value.
    void SetUp() override
    {
        ReportTest::SetUp();
        db.exec ("INSERT INTO skladisce (ime) VALUES ('Klet pod hisho')");
        otherWarehouse = lastId();
        db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('Bordo', 0.75, 7)");
        db.exec ("INSERT INTO serija (oznaka, letnik, model) VALUES ('S1', 2023, " + std::to_string (lastId()) + ")");
        // The link column leads from the article to its batch and from there to the bottle model,
        // which is where the 0.75 l comes from. Goods have link 0 and so count no litres.
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Vino S1', "
                 + std::to_string (lastId()) + ", 7, 33, 2, 1)");
        wine = lastId();
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Kozarec', 0, 7, 32, 3, 1)");
        goods = lastId();
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, active) VALUES ('Storitev', 0, 7, 32, 1, 1)");
        service = lastId();

        // 12 now; 5 in at the day's last second count as part of the day: 12.
        kept = addLot (warehouse, wine, 12, true);
        // At 23:59:59 the movement still belongs to the day and is not undone: 12 bottles remain,
        // 12 x 0.75 = 9 litres.
        move (kept, 1, 5, "2024-03-10 23:59:59");
        // 10 now, all of it received after the day: 0, gone.
        received = addLot (warehouse, wine, 10, true);
        move (received, 1, 10, "2024-03-12 10:00:00");
        // Emptied after the day and closed: 4 of goods on the day.
        emptied = addLot (otherWarehouse, goods, 0, false);
        // What went out later is added back: 0 + 4 = 4. The lot is closed and empty now, so it can
        // be found through its later movement alone.
        move (emptied, 2, 4, "2024-03-11 10:00:00");
        // Closed, two movements out after the day: one row of 6.
        twice = addLot (otherWarehouse, wine, 0, false);
        // Both movements must add up in a single row: 0 + 5 + 1 = 6 bottles, or 4.5 litres.
        move (twice, 2, 5, "2024-03-15 10:00:00");
        move (twice, 2, 1, "2024-03-11 09:00:00");
        // Goods moved before the day only: 7.
        before = addLot (warehouse, goods, 7, true);
        move (before, 1, 7, "2024-03-01 10:00:00");
        // Never listed: an empty lot, another article type.
        addLot (warehouse, wine, 0, true);
        // This lot is active and holds 3, so its article type is what keeps it out.
        addLot (warehouse, service, 3, true);
    }

    // Writes the count as it stands today, with no movement to explain it, and returns the new
    // lot's id.
    int addLot (int where, int article, int count, bool active)
    {
        db.exec ("INSERT INTO hramba (skladisce, artikel, stevilo, active) VALUES (" + std::to_string (where) + ", "
                 + std::to_string (article) + ", " + std::to_string (count) + ", " + (active ? "1" : "0") + ")");
        return lastId();
    }

    // Direction 1 is into the lot and 2 out of it. The lot's count is not touched, so the number
    // given to addLot must already include this movement. The journal entry is written first
    // because it carries the date and its id goes into the movement.
    void move (int lot, int direction, int count, const std::string& when)
    {
        db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (14, '" + when + "', '" + when + "')");
        db.exec ("INSERT INTO prenos (glavna, hramba, smer, kolicina) VALUES (" + std::to_string (lastId()) + ", "
                 + std::to_string (lot) + ", " + std::to_string (direction) + ", " + std::to_string (count) + ")");
    }

    // Clears the conditions first, so that a second load on the same report does not add to those
    // of the first. Warehouse -1 means all of them, and a limit of 0 asks for a blank run. The
    // date goes in as midnight; the report itself moves it to the end of the day.
    static void load (PorociloZalogArtiklov& report, int warehouseId = -1, int limit = -1)
    {
        report.conditions.clear();
        report.limit = limit;
        report.setStartDate ("2024-03-10 00:00:00");
        skladisce picked;
        picked.id = warehouseId;
        picked.ime = "Prodajni prostor";
        report.setSkladisceIDN (picked, 1);
        report.reloadData();
    }

    /** Lot id -> "count/litres" of the shown rows (partial statistics left out). */
    static std::map<int, juce::String> lots (PregledBaze& report)
    {
        // Whole numbers print without decimals, hence "12/9" beside "6/4.5".
        std::map<int, juce::String> found;
        for (auto* row : report.getRows())
            if (!row->hasAttribute ("ign_stats"))
                found[row->getIntAttribute ("hid")] = juce::String (row->getDoubleAttribute ("stevilo")) + "/"
                                                      + juce::String (row->getDoubleAttribute ("volumen"));
        return found;
    }

    // Filled by SetUp for every test, as GoogleTest creates a new fixture object each time.
    int otherWarehouse = 0, wine = 0, goods = 0, service = 0;
    int kept = 0, received = 0, emptied = 0, twice = 0, before = 0;
};

TEST_F (ArticleStockTest, theStockOfTheDayUndoesEveryLaterMovementPerWarehouse)
{
    struct Case
    {
        const char* what;
        int warehouse; // 0: none, 1: the fixture's, 2: the other
        std::map<int, juce::String> expected;
    };
    // The lot received after the day appears in none of the maps, since 10 - 10 leaves 0.
    const Case cases[] = {
        {"every warehouse", 0, {{kept, "12/9"}, {emptied, "4/0"}, {twice, "6/4.5"}, {before, "7/0"}}},
        {"the first", 1, {{kept, "12/9"}, {before, "7/0"}}},
        {"the other, rows made from movements", 2, {{emptied, "4/0"}, {twice, "6/4.5"}}},
    };
    for (auto& c : cases)
    {
        PorociloZalogArtiklov report;
        LogCapture log;
        load (report, c.warehouse == 0 ? -1 : c.warehouse == 1 ? warehouse : otherWarehouse);
        EXPECT_EQ (lots (report), c.expected) << c.what;
        // The message about the emptied lot is expected in all three cases, even when the other
        // warehouse is picked and the lot does not lie there.
        EXPECT_TRUE (log.contains ("hid:" + juce::String (received) + " je prazen")) << c.what;
    }
}

TEST_F (ArticleStockTest, theTitleNamesTheWarehouseAndTheDay)
{
    PorociloZalogArtiklov report;
    load (report, warehouse);
    // Load passed 00:00:00; without the move to the last second, the 5 bottles of that evening
    // would be undone and the first lot would show 7.
    EXPECT_EQ (report.getStartDate(), "2024-03-10 23:59:59");
    EXPECT_EQ (report.getTitle(),
               "porocilozalogartiklov_naslov_porocila_enoskladisce \"Prodajni prostor\"Porocilo_dne2024-03-10");
}

TEST_F (ArticleStockTest, aBlankRunIsEmptyAndAFailedRebuildKeepsTheRowsShown)
{
    PorociloZalogArtiklov report;
    load (report, -1, 0);
    // A blank run still sets up the table's columns, though it has no rows.
    EXPECT_EQ (report.getNumRows(), 0);
    EXPECT_EQ (report.getTable().getHeader().getNumColumns (false), 11);

    load (report);
    const auto shown = lots (report);
    // This stops the test before the table is renamed, so a failure here cannot leave the database
    // without it.
    ASSERT_EQ (shown.size(), 4u);
    // With the movements table gone the query fails. Both a direct rebuild and a full load must
    // then leave the earlier rows in place; the name is restored before the comparison.
    db.exec ("RENAME TABLE prenos TO prenos_gone");
    EXPECT_FALSE (report.rebuild());
    load (report);
    db.exec ("RENAME TABLE prenos_gone TO prenos");
    EXPECT_EQ (lots (report), shown);
}

TEST_F (ArticleStockTest, theRegisterOnItsOwnDataObjectGivesTotalsAndFindsAndAddsLots)
{
    // Declared before the stock object, which is given its address, so it is also destroyed after
    // it.
    SQLtoXml connection;
    ZalogaArtiklov stock (&connection);
    LogCapture log;
    // Before the first rebuild there is no data: the total is 0 with a logged error, and adding a
    // row returns null.
    EXPECT_EQ (stock.getTotalVolume(), 0.0);
    EXPECT_TRUE (log.contains ("ERROR zaloge niso se nalozene"));
    EXPECT_EQ (stock.addRow (1, 2.0), nullptr);

    stock.setStartDate ("2024-03-10 23:59:59");
    ASSERT_TRUE (stock.rebuild());
    // 9 litres from the lot of 12 bottles and 4.5 from the lot of 6; the two lots of goods add
    // nothing.
    EXPECT_DOUBLE_EQ (stock.getTotalVolume(), 13.5);
    ASSERT_NE (stock.findRow (twice), nullptr);
    EXPECT_EQ (stock.findRow (twice)->getIntAttribute ("stevilo"), 6);
    EXPECT_EQ (stock.findRow (received), nullptr);
    auto* added = stock.addRow (99999, 3.0);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (stock.findRow (99999), added);
    // The four lots of the day and the one just added.
    EXPECT_EQ (stock.getData()->getNumRows(), 5);

    ZalogaArtiklov without (nullptr);
    EXPECT_FALSE (without.rebuild());
}

TEST_F (ArticleStockTest, aLargeWarehouseGivesTheCountsOfAPlainRecount)
{
    // 200 lots and 5 000 movements before and after the day.
    juce::Random random (2024);
    // The fixed seed repeats the same stock on every run, so a failure can be reproduced.
    juce::StringArray lotValues;
    // A closed lot holds nothing: the rebuild starts a lot it does not list from zero.
    for (int i = 0; i < 200; ++i)
    {
        const bool active = random.nextInt (4) != 0;
        lotValues.add ("(" + juce::String (random.nextBool() ? warehouse : otherWarehouse) + ","
                       + juce::String (random.nextBool() ? wine : goods) + ","
                       + juce::String (active ? random.nextInt (50) : 0) + "," + juce::String (active ? 1 : 0) + ")");
    }
    db.exec ("DELETE FROM prenos");
    db.exec ("DELETE FROM hramba");
    db.exec ("INSERT INTO hramba (skladisce, artikel, stevilo, active) VALUES "
             + lotValues.joinIntoString (",").toStdString());
    // The code below counts on lastId giving the first id of an insert with many rows and on the
    // ids being consecutive: the lots are firstLot to firstLot + 199, and the later entries
    // firstLater to firstLater + 9.
    const int firstLot = lastId();

    db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (14, '2024-03-05 10:00:00', '2024-03-05 10:00:00')");
    const int earlier = lastId();
    juce::StringArray entries;
    for (int day = 11; day <= 20; ++day)
        entries.add ("(14,'2024-03-" + juce::String (day) + " 10:00:00','2024-03-" + juce::String (day)
                     + " 10:00:00')");
    db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES " + entries.joinIntoString (",").toStdString());
    const int firstLater = lastId();

    juce::StringArray moves;
    for (int i = 0; i < 5000; ++i)
    {
        const int lot = firstLot + random.nextInt (200);
        const int direction = random.nextBool() ? 1 : 2;
        const int count = 1 + random.nextInt (5);
        // About one movement in five falls before the day and must not be undone; the others
        // spread over the ten days after it.
        const int entry = random.nextInt (5) == 0 ? earlier : firstLater + random.nextInt (10);
        moves.add ("(" + juce::String (entry) + "," + juce::String (lot) + "," + juce::String (direction) + ","
                   + juce::String (count) + ")");
    }
    db.exec ("INSERT INTO prenos (glavna, hramba, smer, kolicina) VALUES " + moves.joinIntoString (",").toStdString());

    // The recount: each lot's count now less what came in after the day plus
    // what went out; listed when active now or moved after the day.
    SQLtoXml recount;
    // The date condition sits inside the join, not in a WHERE, so a lot without later movements
    // keeps its row and its present count. With 20 now, 8 in and 3 out later, the sum is 5 and the
    // day's count 15.
    recount.sqlQuery ("SELECT h.id AS id,h.stevilo-COALESCE(SUM(CASE WHEN p.smer=1 THEN p.kolicina WHEN p.smer=2 THEN "
                      "-p.kolicina END),0) AS naDan,h.active AS active,COUNT(p.id) AS later FROM hramba AS h LEFT JOIN "
                      "(prenos AS p JOIN glavna AS g ON g.id=p.glavna AND g.datum>'2024-03-10 23:59:59') ON "
                      "p.hramba=h.id GROUP BY h.id");
    std::map<int, juce::String> expected;
    // Random movements can push a day's count below zero; such a lot is still expected, and just
    // those at exactly 0 are left out.
    for (auto* row : recount.getRows())
        if ((row->getIntAttribute ("active") > 0 || row->getIntAttribute ("later") > 0)
            && row->getIntAttribute ("naDan") != 0)
            expected[row->getIntAttribute ("id")] = juce::String (row->getIntAttribute ("naDan"));
    // Guards against a comparison that would pass on nearly empty maps.
    ASSERT_GT (expected.size(), 100u);

    PorociloZalogArtiklov report;
    load (report);
    std::map<int, juce::String> counts;
    for (auto* row : report.getRows())
        if (!row->hasAttribute ("ign_stats"))
            counts[row->getIntAttribute ("hid")] = juce::String (row->getIntAttribute ("stevilo"));
    EXPECT_EQ (counts, expected);
}

TEST_F (ArticleStockTest, theReportWindowOffersTheArticleStockWithItsWarehousePicker)
{
    // The list of report types is shared by the whole program, so it is emptied before registering
    // and again at the end to leave nothing for other tests.
    PorociloTypes::clear();
    registerReportsScreens();
    auto report = PorociloTypes::getMaker (5)();
    auto* condition = dynamic_cast<PorociloPogoj*> (report.get());
    ASSERT_NE (dynamic_cast<PorociloZalogArtiklov*> (report.get()), nullptr);
    EXPECT_TRUE (condition->usesStartDate() && condition->usesSkladisce());
    // The picker for the warehouse and one date are all this report uses of the conditions asked
    // here.
    EXPECT_FALSE (condition->usesEndDate() || condition->usesStranka() || condition->usesArtikel()
                  || condition->usesSerija() || condition->usesKlet());
    PorociloTypes::clear();
}
