/*
 * Checks the contents of the recapitulative statement without printing it: which documents it
 * lists, how it reaches its amounts, and how it is titled and offered in the report window. The
 * tests insert documents under a label, load the report straight from the database and find a row
 * again by that label. Periods are given here as a first instant and an exclusive end, so March
 * runs up to 2026-04-01 00:00:00. Apart from the tests that load a translation file themselves,
 * captions are expected as their bare keys.
 */
#include "RekapitFixture.h"

#include "data/values/Decimal.h"
#include "data/settings/MostrelLanguage.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "reports/Rekapit.h"
#include "ui/browser/Statistika.h"

namespace
{
    Decimal a3Of (const juce::XmlElement& row)
    {
        // The amount is read from the row's text as a decimal, so sums and comparisons stay exact
        // to the cent.
        return Decimal::fromText (row.getStringAttribute ("a3"));
    }

    /** The texts of a translation file while it lives. */
    struct Texts
    {
        explicit Texts (const char* name)
        {
            const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name);
            // JUCE takes ownership of the mappings, hence the release().
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
        }
        // Leaves no mappings at all rather than the earlier ones, so objects of this type should
        // not be nested.
        ~Texts() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
} // namespace

TEST_F (RekapitTest, onlyIssuedInvoicesToCustomersRegisteredInAnotherMemberStateAreListed)
{
    struct Case
    {
        const char* label;
        int tip, status;
        int partner;
        const char* supplied;
        bool listed;
    };
    // The first row is the pattern, and the rows that are not listed depart from it in one
    // deciding respect: partner, document type, status or date. The status limit is tested at 29
    // and 30, and the period at its first second, its last second and the seconds just outside.
    const Case cases[] = {
        {"invoice", 0, 30, euRegistered, "2026-03-05 10:00:00", true},
        {"other invoice", 2, 30, euRegistered, "2026-03-06 10:00:00", true},
        {"paid", 0, 40, euRegistered, "2026-03-07 10:00:00", true},
        {"first instant", 0, 30, euRegistered, marchStart, true},
        {"last instant", 0, 30, euRegistered, "2026-03-31 23:59:59", true},
        {"registered at home", 0, 30, home, "2026-03-08 10:00:00", false},
        {"unregistered in croatia", 0, 30, euUnregistered, "2026-03-08 10:00:00", false},
        {"tax kind 0 in germany", 0, 30, germanKindZero, "2026-03-08 10:00:00", false},
        {"outside the eu", 0, 30, outsideEu, "2026-03-08 10:00:00", false},
        {"no country", 0, 30, noCountry, "2026-03-08 10:00:00", false},
        {"quotation", 1, 30, euRegistered, "2026-03-09 10:00:00", false},
        {"received", 10, 30, euRegistered, "2026-03-09 10:00:00", false},
        {"delivery note", 6, 30, euRegistered, "2026-03-09 10:00:00", false},
        {"below 30", 0, 29, euRegistered, "2026-03-09 10:00:00", false},
        {"february", 0, 30, euRegistered, "2026-02-28 23:59:59", false},
        {"april", 0, 30, euRegistered, marchEnd, false},
    };
    // Everything is inserted before a single load, so listed and unlisted documents compete in the
    // same query.
    for (auto& c : cases)
        line (doc (c.label, c.tip, c.partner, c.supplied, c.status), 5, "1", "10.00");

    auto report = load (marchStart, marchEnd);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* row = rowOf (*report, c.label);
        EXPECT_EQ (row != nullptr, c.listed);
        if (row != nullptr)
        {
            EXPECT_EQ (a3Of (*row).toString2(), "10.00");
            // The country's name is read from the database, so the test depends on the form "AT -
            // name" and not on the wording of the name.
            EXPECT_EQ (row->getStringAttribute ("a1"),
                       "AT - " + juce::String (db.value ("SELECT ime FROM drzava WHERE kratica='AT'")));
            EXPECT_EQ (row->getStringAttribute ("davcna"), "ATU12345678");
        }
    }
    EXPECT_NE (rowOf (*report, "shared eu"), nullptr);
    // Five cases are listed and the shared invoice makes six. They all belong to the same
    // customer, so grouping by customer would leave one row.
    EXPECT_EQ (report->getNumRows(), 6) << "one row per listed document, none merged per customer";
}

TEST_F (RekapitTest, theAmountIsTheRoundedNetOfTheGoodsAndServiceLines)
{
    struct Line
    {
        int kind;
        // A line that leaves out the discount gets a null pointer here, which the insertion below
        // turns into "0".
        const char *kolicina, *cena, *discount;
    };
    struct Case
    {
        const char* label;
        int tip;
        const char* documentDiscount;
        std::vector<Line> lines;
        const char* a3;
    };
    // The prices for kinds 2 to 6 are powers of two, so a wrong sum shows which kind was lost: 27
    // instead of 31 would mean kind 4. In the half cent case, rounding the sum instead of the
    // lines would give 2.03. A document with no counted line still has its row, with 0.00.
    const Case cases[] = {
        // 0.95 x 0.90 x 300 = 256.5
        {"both discounts", 0, "5", {{5, "3", "100", "10"}}, "256.50"},
        {"every supplied kind",
         0,
         "0",
         {{2, "1", "1"}, {3, "1", "2"}, {4, "1", "4"}, {5, "1", "8"}, {6, "1", "16"}},
         "31.00"},
        {"other kinds count nothing",
         0,
         "0",
         {{5, "1", "10"}, {7, "1", "99"}, {1, "1", "50"}, {101, "1", "7"}},
         "10.00"},
        {"only other kinds", 0, "0", {{7, "2", "40"}, {1, "1", "5"}}, "0.00"},
        // Each line is rounded by itself, in exact decimals: 1.015 is 1.02 twice.
        {"half cents", 0, "0", {{5, "1", "1.015"}, {5, "1", "1.015"}}, "2.04"},
        {"credit note", 2, "0", {{2, "-2", "10"}, {5, "-1", "0.5"}}, "-20.50"},
    };
    for (auto& c : cases)
    {
        const int d = doc (c.label, c.tip, euRegistered, "2026-03-11 10:00:00", 30, c.documentDiscount);
        for (auto& l : c.lines)
            line (d, l.kind, l.kolicina, l.cena, l.discount != nullptr ? l.discount : "0");
    }

    auto report = load (marchStart, marchEnd);
    Decimal sum = a3Of (*rowOf (*report, "shared eu"));
    // From the fixture: 1 x 100.00 plus 7 x 0.33 = 2.31, without VAT.
    EXPECT_EQ (sum.toString2(), "102.31");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto* row = rowOf (*report, c.label);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (a3Of (*row).toString2(), c.a3);
        // Goods and services both go to a3, so the other three amount columns have to stay zero.
        for (auto* column : {"a4", "a5", "a6"})
            EXPECT_TRUE (Decimal::fromText (row->getStringAttribute (column)).isZero()) << column;
        sum += a3Of (*row);
    }

    auto* bar = report->getStatistika();
    ASSERT_NE (bar, nullptr);
    // 102.31 + 256.50 + 31.00 + 10.00 + 0 + 2.04 - 20.50
    EXPECT_EQ (sum.toString2(), "381.35");
    // The statistics bar works out its own total, which has to equal the sum of the rounded rows.
    EXPECT_EQ (Decimal::fromText (bar->getStatsItem()->getStringAttribute ("a3")).toString2(), "381.35");
    for (auto* column : {"a4", "a5", "a6"})
        EXPECT_TRUE (Decimal::fromText (bar->getStatsItem()->getStringAttribute (column)).isZero()) << column;
}

TEST_F (RekapitTest, aZeroAmountIsShownEmpty)
{
    // The expected comma in "102,31" belongs to the Slovenian texts, so they have to be in place
    // before the cells are formatted.
    Texts slovenian ("slovensko.txt");
    line (doc ("only other kinds", 0, euRegistered, "2026-03-11 10:00:00"), 7, "1", "40");
    auto report = load (marchStart, marchEnd);
    auto* zero = rowOf (*report, "only other kinds");
    auto* shared = rowOf (*report, "shared eu");
    ASSERT_TRUE (zero != nullptr && shared != nullptr);
    // Starts without flags, so the right alignment found below was set by getTextForCell, even
    // though the text is empty.
    juce::Justification justification (0);
    EXPECT_EQ (report->getTextForCell (zero, "a3", justification), juce::String());
    EXPECT_TRUE (justification.testFlags (juce::Justification::right));
    EXPECT_EQ (report->getTextForCell (shared, "a3", justification), "102,31");
}

TEST_F (RekapitTest, aPeriodOfMarchEndsOnTheThirtyFirstAndExcludesTheNextMidnight)
{
    auto report = load (marchStart, marchEnd);
    // With no mappings active, a translation returns its key, so the title shows the keys joined
    // with the dates. The last day is the day before the exclusive end.
    EXPECT_EQ (report->title, "obrazec_rekapitPorocilo_od2026-03-01Porocilo_do2026-03-31");
    EXPECT_EQ (report->getFirstDayText(), "2026-03-01");
    EXPECT_EQ (report->getLastDayText(), "2026-03-31");

    const auto where = report->conditions.joinIntoString (" AND ");
    // The start is included and the end is not, so an invoice supplied at midnight on 1 April
    // belongs to the next period.
    EXPECT_TRUE (where.contains ("datumopravila>='2026-03-01 00:00:00'")) << where;
    EXPECT_TRUE (where.contains ("datumopravila<'2026-04-01 00:00:00'")) << where;
}

TEST_F (RekapitTest, aDateTextWithAQuoteMatchesNothing)
{
    auto report = load ("2026-03-01 00:00:00' OR '1'='1", marchEnd);
    // An empty result alone could also come from a period without invoices; the logged error shows
    // that the load stopped at the date.
    EXPECT_EQ (report->getRows().size(), 0u);
    EXPECT_TRUE (log.contains ("ERROR: condition or datum is empty!"));
}

TEST_F (RekapitTest, theReportWindowOffersTheStatementAsTypeSixteen)
{
    PorociloTypes::clear();
    registerReportsScreens();
    auto maker = PorociloTypes::getMaker (16);
    ASSERT_NE (maker, nullptr);
    auto made = maker();
    auto* report = dynamic_cast<Rekapit*> (made.get());
    ASSERT_NE (report, nullptr);
    // The maker only builds the report; rows arrive when the window prepares it.
    EXPECT_EQ (report->getNumRows(), 0) << "made empty";
    EXPECT_TRUE (report->usesStartDate() && report->usesEndDate() && report->hasOwnPrint());
    // The window is to ask for the two dates and for none of the other selections.
    EXPECT_FALSE (report->usesStranka() || report->usesSerija() || report->usesArtikel() || report->usesSkladisce()
                  || report->usesKlet());
    EXPECT_EQ (PorociloTypes::getCaptionKey (16), "obrazec_rekapit");

    // The table shows the country, the tax number and the four amounts.
    auto& header = report->table.getHeader();
    // Columns 1 to 4 are hidden and 5 to 10 are shown.
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ (header.isColumnVisible (id), id > 4) << id;
    // The table is sorted by column 1, which is one of the hidden ones.
    EXPECT_EQ (header.getSortColumnId(), 1);
    // The same prefix that the print tests pass to setDefaults.
    EXPECT_EQ (report->printSettings.getPrefix(), "Rekapit");
    PorociloTypes::clear();
}

// A plain TEST, since it reads the column layout and the resource files and needs no database.
TEST (RekapitTexts, everyHeaderCaptionAndFormTextIsInEveryTranslationFile)
{
    const auto& layout = Rekapit::columnSpec();
    const char* formKeys[] = {"obrazec_rekapit",
                              "obrazec_RPO_rekapit",
                              "obrazec_RPO_zbirno",
                              "obrazec_RPO_zbirno2",
                              "obrazec_RPO_zbirno3",
                              "obrazec_RPO_id_ddv",
                              "obrazec_RPO_naziv",
                              "obrazec_RPO_naslov",
                              "obrazec_RPO_id_ddv_zastopnik",
                              "obrazec_RPO_tabela1_naslov",
                              "obrazec_RPO_valuta",
                              "obrazec_RPO_resnicnost",
                              "obrazec_RPO_datum",
                              "obrazec_RPO_podpis",
                              "obrazec_RPO_odgovorna",
                              "obrazec_RPO_kontaktna",
                              "obrazec_RPO_telefon"};
    for (auto* name : {"slovensko.txt", "english.txt", "slo-eng.txt"})
    {
        const auto table =
            MostrelLanguage::parse (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());
        // The keys are collected instead of stopping at the first one. A key missing from a file
        // would appear on screen or on the form as the key itself.
        juce::StringArray missing;
        for (auto& column : layout.shownColumns)
            if (!table->getMappings().containsKey (layout.getHeaderKey (column)))
                missing.add (layout.getHeaderKey (column));
        // Of the measures only davcna is looked up, under the layout's prefix followed by
        // stats_davcna.
        for (auto& measure : layout.measureNames)
            if (measure == "davcna" && !table->getMappings().containsKey (layout.prefix + "stats_" + measure))
                missing.add (layout.prefix + "stats_" + measure);
        for (auto* key : formKeys)
            if (!table->getMappings().containsKey (key))
                missing.add (key);
        EXPECT_EQ (missing, juce::StringArray()) << name;
    }
}
