/*
 * Checks the VAT return report against amounts worked out by hand: the fields of each document,
 * their totals, the balance texts, the limits of the period and the registration as a report type.
 * The tests load the report for a period through the fixture and read its rows as XML attributes,
 * with Decimal for amounts so that comparisons stay exact. Some add documents of their own in
 * months other than July, which leaves the shared July figures untouched. The last test needs no
 * database and compares only the column layout with the translation files.
 */
#include "VatReturnFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "reports/DDVPregled.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "ui/browser/Statistika.h"

namespace
{
    bool isNull (const juce::XmlElement& row, const juce::String& column)
    {
        // An absent attribute also reads as empty text, so this covers both a missing and an empty
        // value. A field holding zero is not null, and the tests rely on that difference.
        return row.getStringAttribute (column).isEmpty();
    }

    Decimal valueOf (const juce::XmlElement& row, const juce::String& column)
    {
        return Decimal::fromText (row.getStringAttribute (column));
    }

    /** The texts of a translation file while it lives. */
    struct Texts
    {
        explicit Texts (const char* name)
        {
            const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name);
            // JUCE owns the mappings once they are set, hence the release. They apply to the whole
            // process, so an object of this type has to outlive the calls to translate that depend
            // on it.
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
        }
        ~Texts() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
} // namespace

TEST_F (VatReturnTest, everyFieldOfEveryDocumentIsWhatWasComputedByHand)
{
    auto report = load (julyStart, julyEnd);

    // Both lists are sorted because the order of the rows is not under test here. Comparing whole
    // lists also reveals duplicates, which looking up each label would miss.
    juce::StringArray listed, wanted;
    for (auto* row : report->getRows())
        listed.add (row->getStringAttribute ("dokument"));
    for (auto& e : expectedFields())
        wanted.add (e.label);
    listed.sort (false);
    wanted.sort (false);
    EXPECT_EQ (listed, wanted) << "one row per counted document, none of those left out";

    for (auto& e : expectedFields())
    {
        SCOPED_TRACE (e.label);
        auto* row = rowOf (*report, e.label);
        ASSERT_NE (row, nullptr);
        for (auto& column : DDVPregled::fieldColumns())
        {
            // These two fields are present in every row with the value zero, unlike the other
            // columns, which stay empty when the document does not contribute to them.
            if (column == "p13" || column == "p14")
            {
                EXPECT_TRUE (!isNull (*row, column) && valueOf (*row, column).isZero()) << column;
                continue;
            }
            const auto it = e.fields.find (column);
            if (it == e.fields.end())
            {
                // An unexpected zero fails here too: a column without an expected value has to be
                // empty, not 0.00.
                EXPECT_TRUE (isNull (*row, column)) << column << " is " << row->getStringAttribute (column);
                continue;
            }
            EXPECT_FALSE (isNull (*row, column)) << column;
            EXPECT_EQ (valueOf (*row, column).toString2(), juce::String (it->second)) << column;
        }
    }
}

TEST_F (VatReturnTest, theTotalsAreTheExactSumsOfTheFieldsAndGiveTheBalance)
{
    auto report = load (julyStart, julyEnd);
    auto* bar = report->getStatistika();
    ASSERT_NE (bar, nullptr);

    std::map<juce::String, Decimal> sums;
    // A column that no document fills gets its entry from the map lookup further down, as a
    // default Decimal, and is compared like the rest.
    for (auto& e : expectedFields())
        for (auto& [column, value] : e.fields)
            sums[column] += Decimal::fromText (value);

    for (auto& column : DDVPregled::fieldColumns())
    {
        EXPECT_EQ (Decimal::fromText (bar->getStatsItem()->getStringAttribute (column)).toString2(),
                   sums[column].toString2())
            << column;
    }

    Decimal output, deductible;
    // VAT on the output side counts towards the amount due and fields 41 to 43 are deducted from
    // it, so a positive difference is owed and a negative one is an excess.
    for (auto* column : {"p21", "p22", "p23", "p23a", "p24", "p24a", "p25", "p25a", "p26"})
        output += sums[column];
    for (auto* column : {"p41", "p42", "p43"})
        deductible += sums[column];
    EXPECT_EQ (report->getDDVDifference(), output - deductible);
}

TEST_F (VatReturnTest, fieldsFiftyOneAndFiftyTwoShowTheDueOrTheExcessWithTheTranslatedSeparator)
{
    Texts slovenian ("slovensko.txt");
    struct Case
    {
        const char *month, *nextMonth, *output, *deductible, *field51, *field52;
    };
    // In September 100.00 - 130.00 = -30.00, so field 52 shows the excess with its sign and field
    // 51 shows zero. In October the amounts are swapped, and 30.00 appears in field 51.
    const Case cases[] = {{"09", "10", "500.00", "650.00", "0,00", "-30,00"},
                          {"10", "11", "650.00", "500.00", "30,00", "0,00"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.output);
        // Each case has a month of its own, so the documents of the first do not enter the balance
        // of the second.
        const auto day = std::string ("2026-") + c.month + "-10 10:00:00";
        // Net at the 20 % rate: 500.00 gives 100.00 VAT, 650.00 gives 130.00.
        line (doc ("out", 0, 0, home, day, day, ""), 5, "1", c.output, 1);
        line (doc ("in", 10, 0, home, day, "", day), 101, "1", c.deductible, 1);
        auto report = load (juce::String ("2026-") + c.month + "-01 00:00:00",
                            juce::String ("2026-") + c.nextMonth + "-01 00:00:00");
        ASSERT_EQ (report->getRows().size(), 2u);

        const auto texts = DDVPregled::getBalanceTexts (report->getDDVDifference());
        EXPECT_EQ (texts.first, juce::translate ("ddvizdaniracuni_stats_p51") + c.field51);
        EXPECT_EQ (texts.second, juce::translate ("ddvizdaniracuni_stats_p52") + c.field52);
    }

    auto report = load (julyStart, julyEnd);
    // Without the statistics there is nothing to compute a balance from. The report then logs an
    // error, and both texts end in zero; the log is cleared first so that the message can only
    // come from this call.
    report->statistika.reset();
    log.clear();
    const auto texts = DDVPregled::getBalanceTexts (report->getDDVDifference());
    EXPECT_TRUE (log.contains ("ERROR: no stats"));
    EXPECT_TRUE (texts.first.endsWith (" 0,00") && texts.second.endsWith (" 0,00"));
}

TEST_F (VatReturnTest, aPeriodEndingOnTheLastOfMarchShowsThatDayAndExcludesTheNextMidnight)
{
    // One second before midnight and midnight itself lie on the two sides of the end limit, which
    // is given as the start of the following day.
    line (doc ("last evening", 0, 0, home, "2026-03-31 23:59:59", "2026-03-31 23:59:59", ""), 5, "1", "1.00", 7);
    line (doc ("first of april", 0, 0, home, "2026-04-01 00:00:00", "2026-04-01 00:00:00", ""), 5, "1", "1.00", 7);
    auto report = load ("2026-03-01 00:00:00", "2026-04-01 00:00:00");

    // The title names the last day included, 31 March, although the limit passed in is 1 April. No
    // texts are loaded in this test, and the captions appear as their bare keys.
    EXPECT_EQ (report->title, "obrazec_ddv_1Porocilo_od2026-03-01Porocilo_do2026-03-31");
    EXPECT_NE (rowOf (*report, "last evening"), nullptr);
    EXPECT_EQ (rowOf (*report, "first of april"), nullptr);
    // The shared documents of March: two issued, one received; the delivery note and the draft not.
    EXPECT_EQ (report->getRows().size(), 4u);
}

TEST_F (VatReturnTest, aDateTextWithAQuoteMatchesNothing)
{
    // The quoted text must not widen the condition: no rows may come back, and the log has to show
    // that the report refused to query with such a date.
    auto report = load ("2026-07-01 00:00:00' OR '1'='1", julyEnd);
    EXPECT_EQ (report->getRows().size(), 0u);
    EXPECT_TRUE (log.contains ("ERROR: condition or datum is empty!"));
}

TEST_F (VatReturnTest, theReportWindowOffersTheReturnAsTypeFifteen)
{
    // The registry is shared by the process, so it is emptied before registering and again at the
    // end.
    PorociloTypes::clear();
    registerReportsScreens();
    auto maker = PorociloTypes::getMaker (15);
    ASSERT_NE (maker, nullptr);
    auto made = maker();
    auto* report = dynamic_cast<DDVPregled*> (made.get());
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getNumRows(), 0) << "made empty";
    EXPECT_TRUE (report->usesStartDate() && report->usesEndDate() && report->hasOwnPrint());
    EXPECT_FALSE (report->usesStranka() || report->usesSerija() || report->usesArtikel() || report->usesSkladisce()
                  || report->usesKlet());
    EXPECT_EQ (PorociloTypes::getCaptionKey (15), "obrazec_ddv_1");
    PorociloTypes::clear();
}

TEST (VatReturnTexts, everyHeaderAndTotalCaptionIsInEveryTranslationFile)
{
    const auto& layout = DDVPregled::columnSpec();
    for (auto* name : {"slovensko.txt", "english.txt", "slo-eng.txt"})
    {
        // The parsed table is queried directly and not installed. Going through translate would
        // hide a gap, because JUCE returns the key itself when a text is missing.
        const auto table =
            MostrelLanguage::parse (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());
        // Missing keys are gathered per file, so one failure names every absent caption at once
        // and not just the first.
        juce::StringArray missing;
        for (auto& column : layout.shownColumns)
            if (!table->getMappings().containsKey (layout.getHeaderKey (column)))
                missing.add (layout.getHeaderKey (column));
        for (auto& measure : layout.measureNames)
            if (!table->getMappings().containsKey (layout.prefix + "stats_" + measure))
                missing.add (layout.prefix + "stats_" + measure);
        EXPECT_EQ (missing, juce::StringArray()) << name;
    }
}
