/*
 * Books invoices for bottled wine into a test database and checks how PorociloProdajaVinaTrgi sums
 * them by quality, colour and market. The fixture creates buyers, wines, lots and kits before a
 * test, and a sale refers to them by lot id. A case then runs in a fixed order: book its sales,
 * load March 2026, compare the rows as displayed text, and remove the sales so that the next case
 * starts from the same baseline. Further tests check the totals row, the title and the initial
 * sort column.
 */
#include "ReportFixture.h"

#include "reports/PorociloProdajaVinaTrgi.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"
#include "ui/browser/Statistika.h"

#include <set>

namespace
{
    /** One row as the table shows it; a NULL amount or price reads "none",
        where the table would show 0,00. */
    juce::String shownRow (PregledBaze& report, const juce::XmlElement* row)
    {
        juce::StringArray cells;
        // The order of these columns is the order of the fields in the expected strings, so both
        // have to change together.
        for (auto* column : {"kakovost", "barva", "trg", "drzava", "volumen", "znesek", "pcena"})
        {
            const auto raw = row->getStringAttribute (column);
            if (juce::String (column) == "drzava")
            {
                // The database joins the distinct codes in an order of its own.
                juce::StringArray codes;
                // Sorting makes the cell independent of the join order, so "HR,AT" and "AT,HR"
                // both read "AT,HR". An empty value yields no tokens and hence an empty cell,
                // which is what a buyer without a country shows.
                codes.addTokens (raw, ",", "");
                codes.sort (false);
                cells.add (codes.joinIntoString (","));
                continue;
            }
            // The raw attribute is tested before formatting, because the formatted text could not
            // tell a missing amount from a true zero.
            if (raw.isEmpty() && (juce::String (column) == "znesek" || juce::String (column) == "pcena"))
            {
                cells.add ("none");
                continue;
            }
            auto justification = juce::Justification (juce::Justification::centred);
            cells.add (report.getTextForCell (row, column, justification));
        }
        return cells.joinIntoString ("|");
    }

    std::multiset<juce::String> shownRows (PregledBaze& report)
    {
        // A multiset ignores the order of the rows but still counts equal ones, so a group split
        // into two identical rows would not pass as one.
        std::multiset<juce::String> rows;
        for (auto* row : report.getRows())
            rows.insert (shownRow (report, row));
        return rows;
    }
} // namespace

/**
    Bottled wine of three batches (white and red of one quality in 0.75 l
    bottles, a white of another quality in a bottle model without volume),
    each article in a stored lot of its own, and three kits: a white and a red
    bottle (list prices 10 and 30), a white bottle and a glass (10 and 5), and
    two bottles listed at 0; and a lot of the white wine filed under the
    placeholder kit 1. The buyers are those of the report fixture and
    one in Switzerland. Every case books its own invoices in March 2026 and
    removes them again.
*/
class WineSalesByMarketTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The mappings supply the decimal comma and the colour names that the expected strings
        // use. JUCE takes ownership of the object, so it is not deleted here.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
            "\"decimalna_vejica\" = \",\"\n\"belovino\" = \"Belo\"\n\"rdecevino\" = \"Rdece\"\n", false));

        swiss = addBuyer ("Weinkeller Zurich", "CH");
        homeName = db.value ("SELECT ime FROM drzava WHERE id=185");

        // The variety's tip decides the colour: 1 is shown as "Belo", 0 as "Rdece".
        const auto white = TestCellar::Variety (db, "Sauvignon").okrajsano ("SA").tip (1).insert();
        const auto red = TestCellar::Variety (db, "Merlot").okrajsano ("ME").tip (0).insert();
        db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('Bordo', 0.75, 7)");
        const auto bottle = lastId();
        db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('Brez', 0, 7)");
        const auto noVolume = lastId();
        db.exec ("INSERT INTO kvaliteta (oznaka) VALUES ('Vrhunsko')");
        const auto premium = lastId();
        db.exec ("INSERT INTO kvaliteta (oznaka) VALUES ('Namizno')");
        const auto table = lastId();

        whiteLot = lot (wine (white, bottle, premium, "10"));
        // The article id is kept apart from the lot id because the kits below are made of
        // articles, while sales name lots.
        const int redWine = wine (red, bottle, premium, "30");
        redLot = lot (redWine);
        noVolumeLot = lot (wine (white, noVolume, table, "4"));
        // The glass has tip 3 where wine() writes tip 2, so it takes part in dividing a kit's
        // price but has no row of its own.
        db.exec (
            "INSERT INTO artikel (ime, link, ddv, enota, tip, cena, active) VALUES ('Kozarec', 0, 7, 32, 3, 5, 1)");
        const int glass = lastId();
        // List price 0 leaves the kit made of this wine with nothing to divide its price by.
        const int unlisted = wine (red, bottle, premium, "0");

        // lot() returned the id of the stored lot, so the article behind it has to be read back.
        const int whiteWine = std::stoi (db.value ("SELECT artikel FROM hramba WHERE id=" + std::to_string (whiteLot)));
        pairKit = kit ({{whiteWine, 1}, {redWine, 1}});
        glassKit = kit ({{whiteWine, 1}, {glass, 1}});
        freeKit = kit ({{unlisted, 2}});
        // Kit id 1 is the placeholder of no kit, whatever lines it may carry.
        db.exec ("INSERT INTO pkosovnica (kosovnica, artikel, stevilo) VALUES (1, " + std::to_string (redWine)
                 + ", 1)");
        // Kit 1 holds a red wine and this lot a white one. If the report opened the kit, the sale
        // would appear as red, so the expected white row proves that it does not.
        placeholderLot = lot (whiteWine, 1);
        // Invoices with a higher id are those booked by the test itself; removeSales() depends on
        // this mark being set before the first sale.
        baseline = std::stoi (db.value ("SELECT MAX(id) FROM racun"));
    }

    void TearDown() override
    {
        // The mappings are global to the process, so they are dropped before other tests run.
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        ReportTest::TearDown();
    }

    int addBuyer (const std::string& name, const std::string& code)
    {
        return TestPartner (db, name).dolgoime (name).drzava (code).tipstranke (31).insert();
    }

    // Inserts a batch and then the article that links to it, and returns the article id. lastId()
    // is read while the second statement is being built, so it still means the batch; an insert
    // between the two would break the link. Bottle volume, quality and variety hang on the batch,
    // the list price on the article.
    int wine (int variety, int model, int quality, const std::string& listPrice)
    {
        db.exec ("INSERT INTO serija (oznaka, letnik, sorta, model, kvaliteta) VALUES ('S', 2025, "
                 + std::to_string (variety) + ", " + std::to_string (model) + ", " + std::to_string (quality) + ")");
        db.exec ("INSERT INTO artikel (ime, link, ddv, enota, tip, cena, active) VALUES ('Vino', "
                 + std::to_string (lastId()) + ", 7, 32, 2, " + listPrice + ", 1)");
        return lastId();
    }

    // Returns the id of the stored lot, which is what Sale::lot expects, not that of the article.
    // Kit id 0 means single bottles.
    int lot (int article, int kitId = 0)
    {
        db.exec ("INSERT INTO hramba (skladisce, artikel, kosovnica, stevilo, active) VALUES ("
                 + std::to_string (warehouse) + ", " + std::to_string (article) + ", " + std::to_string (kitId)
                 + ", 100, 1)");
        return lastId();
    }

    /** A stored kit of (article, number per kit) components. */
    int kit (std::initializer_list<std::pair<int, int>> components)
    {
        db.exec ("INSERT INTO kosovnica (glavna, active) VALUES (1, 1)");
        // The kit id is saved before the components are inserted, since those inserts change
        // lastId(). The lot is filed under the first component, so the list must not be empty, and
        // the caller gets the lot id, not the kit id.
        const auto id = lastId();
        for (auto& [article, count] : components)
            db.exec ("INSERT INTO pkosovnica (kosovnica, artikel, stevilo) VALUES (" + std::to_string (id) + ", "
                     + std::to_string (article) + ", " + std::to_string (count) + ")");
        return lot (components.begin()->first, id);
    }

    // The cases fill this by position, and several neighbouring fields share a type, so a changed
    // field order would still compile and quietly alter the sales. Quantities and prices are text
    // so that they reach the SQL exactly as written.
    struct Sale
    {
        int buyer;
        int lot;
        const char* kolicina;
        const char* cena;
        const char* linePercent = "0";
        // Applied on top of the line discount, not added to it: 10 and 5 per cent leave 0.9 * 0.95
        // = 0.855 of the price.
        const char* documentPercent = "0";
        // The cases expect tip 0 with status 30 and tip 2 with status 60 to count. Tip 0 with
        // status 20 is left out, and so are tips 1, 10 and 12 even with status 30.
        int tip = 0;
        int status = 30;
        // The default lies in the middle of the loaded month, so a sale counts unless its case
        // moves the date.
        const char* booked = "2026-03-15 10:00:00";
    };

    /** An invoice of one line, booked by its own journal row. */
    void book (const Sale& s)
    {
        db.exec (std::string ("INSERT INTO glavna (opravilo, datum, dt, opomba) VALUES ((SELECT MIN(id) FROM "
                              "opravilo), '")
                 + s.booked + "', '" + s.booked + "', '')");
        // The journal id has to be read before the invoice is inserted, as the invoice stores it.
        const auto journal = lastId();
        const int document = TestDocument (db)
                                 .tip (s.tip)
                                 .status (s.status)
                                 .metoda (0)
                                 .kupec (s.buyer)
                                 .leto (2026)
                                 .glavna (journal)
                                 .datum (s.booked)
                                 .datumopravila (s.booked)
                                 .sql ("popust", s.documentPercent)
                                 .insert();
        // The line names both the lot and the lot's article. The link to the lot is what leads to
        // a kit, since the article alone is just the kit's first component.
        TestDocument::Line (db, document)
            .tip (2)
            .sql ("artikel", "(SELECT artikel FROM hramba WHERE id=" + std::to_string (s.lot) + ")")
            .link (s.lot)
            .ident ("x")
            .opis ("x")
            .kolicina (s.kolicina)
            .cena (s.cena)
            .sql ("popust", s.linePercent)
            .ddv (7)
            .insert();
    }

    void removeSales()
    {
        // Both deletions use the same mark: lines by their invoice number, invoices by their own
        // id. The journal rows written by book() stay behind without an invoice.
        const auto from = std::to_string (baseline);
        db.exec ("DELETE FROM postavka WHERE racun>" + from);
        db.exec ("DELETE FROM racun WHERE id>" + from);
    }

    /** March 2026, as the report window passes it. */
    static void loadMarch (PorociloProdajaVinaTrgi& report)
    {
        // Conditions and limit are reset before loading, as the period is to be the sole
        // restriction. The end date is the first moment no longer included: a sale at 2026-03-31
        // 23:59:59 counts, one at 2026-04-01 00:00:00 does not.
        report.conditions.clear();
        report.limit = -1;
        report.setStartDate ("2026-03-01 00:00:00");
        report.setEndDate ("2026-04-01 00:00:00");
        report.reloadData();
    }

    int swiss = 0, whiteLot = 0, redLot = 0, noVolumeLot = 0, pairKit = 0, glassKit = 0, freeKit = 0;
    int placeholderLot = 0;
    int baseline = 0;
    juce::String homeName;
};

TEST_F (WineSalesByMarketTest, salesAreSummedByQualityColourAndMarket)
{
    struct Case
    {
        const char* what;
        std::vector<Sale> sales;
        std::vector<const char*> rows; // kakovost|barva|trg|drzava|volumen|znesek|pcena, "HOME" the home country
    };
    // Litres are bottles times bottle volume, and pcena is znesek divided by litres: 6 bottles at
    // 5.00 give 4.50 l, 30.00 and 6.6667. A kit's net price is divided by list prices: 125.00 less
    // 20 per cent is 100.00, which 10 and 30 split into 25.00 and 75.00. A bottle and a glass at
    // 10 and 5 split 30.00 into 20.00 for the wine and 10.00 that is not shown. The amount is
    // rounded before the price is formed: 5.985 becomes 5.99, and 5.99 / 0.75 is 7.9867, not 7.98.
    const Case cases[] = {
        {"a buyer at home and one in another member state",
         {{home, whiteLot, "6", "5.00"}, {euRegistered, whiteLot, "2", "8.00"}},
         {"Vrhunsko|Belo|HOME|SI|4,50|30,00|6,6667", "Vrhunsko|Belo|EU|AT|1,50|16,00|10,6667"}},
        {"buyers in two other member states share one row",
         {{euRegistered, whiteLot, "2", "8.00"}, {euUnregistered, whiteLot, "1", "8.00"}},
         {"Vrhunsko|Belo|EU|AT,HR|2,25|24,00|10,6667"}},
        {"each country outside the EU on its own",
         {{outsideEu, redLot, "1", "20.00"}, {swiss, redLot, "2", "20.00"}},
         {"Vrhunsko|Rdece|Izvoz (US)|US|0,75|20,00|26,6667", "Vrhunsko|Rdece|Izvoz (CH)|CH|1,50|40,00|26,6667"}},
        {"a buyer without a country has an empty market",
         {{noCountry, whiteLot, "1", "10.00"}, {home, whiteLot, "1", "10.00"}},
         {"Vrhunsko|Belo|||0,75|10,00|13,3333", "Vrhunsko|Belo|HOME|SI|0,75|10,00|13,3333"}},
        {"a kit listed at 10 and 30 sold for 100 after both discounts",
         {{home, pairKit, "1", "125.00", "20", "0"}},
         {"Vrhunsko|Belo|HOME|SI|0,75|25,00|33,3333", "Vrhunsko|Rdece|HOME|SI|0,75|75,00|100,0000"}},
        {"a kit of a bottle and a glass: the glass's share is left out",
         {{home, glassKit, "1", "30.00"}},
         {"Vrhunsko|Belo|HOME|SI|0,75|20,00|26,6667"}},
        {"a kit listed at 0 adds litres but no amount",
         {{home, freeKit, "2", "12.00"}},
         {"Vrhunsko|Rdece|HOME|SI|3,00|none|none"}},
        {"10 % off the line of an invoice 5 % off: 0.855 of 7.00 is 5.985",
         {{home, whiteLot, "1", "7.00", "10", "5"}},
         {"Vrhunsko|Belo|HOME|SI|0,75|5,99|7,9867"}},
        {"a lot filed under kit 1 is no kit",
         {{home, placeholderLot, "2", "6.00"}},
         {"Vrhunsko|Belo|HOME|SI|1,50|12,00|8,0000"}},
        {"bottles without volume give no average price",
         {{home, noVolumeLot, "2", "4.00"}},
         {"Namizno|Belo|HOME|SI|0,00|8,00|none"}},
        {"only issued invoices and other invoices of the period count",
         {{home, whiteLot, "1", "10.00", "0", "0", 0, 30, "2026-03-01 00:00:00"},
          {home, whiteLot, "1", "10.00", "0", "0", 2, 60, "2026-03-31 23:59:59"},
          {home, whiteLot, "1", "10.00", "0", "0", 0, 20},
          {home, whiteLot, "1", "10.00", "0", "0", 1, 30},
          {home, whiteLot, "1", "10.00", "0", "0", 10, 30},
          {home, whiteLot, "1", "10.00", "0", "0", 12, 30},
          {home, whiteLot, "1", "10.00", "0", "0", 0, 30, "2026-04-01 00:00:00"},
          {home, whiteLot, "1", "10.00", "0", "0", 0, 30, "2026-02-28 23:59:59"}},
         {"Vrhunsko|Belo|HOME|SI|1,50|20,00|13,3333"}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (auto& sale : c.sales)
            book (sale);
        // A new report for each case keeps rows and conditions of the previous one out of the
        // comparison.
        PorociloProdajaVinaTrgi report;
        loadMarch (report);
        // A failed query is told apart from a correct but empty result here, and its database
        // message is printed.
        ASSERT_TRUE (report.isOk()) << report.getLastError();

        std::multiset<juce::String> expected;
        for (auto* row : c.rows)
            expected.insert (juce::String (row).replace ("HOME", homeName));
        EXPECT_EQ (shownRows (report), expected);
        // Comes after the comparison, and has to run before the next case books, or the sales
        // would add up across cases.
        removeSales();
    }
}

TEST_F (WineSalesByMarketTest, theTotalsAddTheRowsAndThePriceIsTheirRatio)
{
    // The cheap red bottle pulls the two ways of averaging apart: the mean of the three row prices
    // would be 5.8222, while the litres weigh the two white rows more heavily.
    for (auto& sale : {Sale{home, whiteLot, "6", "5.00"}, Sale{euRegistered, whiteLot, "2", "8.00"},
                       Sale{home, redLot, "1", "0.10"}})
        book (sale);
    PorociloProdajaVinaTrgi report;
    loadMarch (report);
    ASSERT_EQ (report.getNumRows(), 3);

    ASSERT_NE (report.getStatistika(), nullptr);
    // The totals are held in an element with the same columns as a row, so they can go through the
    // same cell formatting.
    auto* sums = report.getStatistika()->getStatsItem();
    ASSERT_NE (sums, nullptr);
    auto shown = [&] (const char* column)
    {
        auto justification = juce::Justification (juce::Justification::centred);
        return report.getTextForCell (sums, column, justification);
    };
    // 4.50 + 1.50 + 0.75 litres, and below it 30.00 + 16.00 + 0.10.
    EXPECT_EQ (shown ("volumen"), "6,75");
    EXPECT_EQ (shown ("znesek"), "46,10");
    // 46.10 / 6.75, not the mean of the rows' prices (6.6667, 10.6667 and 0.1333).
    EXPECT_EQ (shown ("pcena"), "6,8296");
}

TEST_F (WineSalesByMarketTest, theTitleNamesThePeriodsLastDay)
{
    PorociloProdajaVinaTrgi report;
    loadMarch (report);
    // The fixture's mappings do not contain the title's keys, so JUCE returns the keys themselves.
    // The period ends at midnight on 1 April, and the title shows the day before that.
    EXPECT_EQ (report.getTitle(),
               "porocilo_prodajavina_potrgih_naslov_porocilaPorocilo_od2026-03-01Porocilo_do2026-03-31");
    EXPECT_EQ (report.getName(), "PorociloProdajaVinaTrgi");
    EXPECT_EQ (report.getTable().getHeader().getSortColumnId(), 1);
}
