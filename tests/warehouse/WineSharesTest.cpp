/*
 * Checks how the litres of a line are split among its wine rows, using XML rows built in memory.
 * The calls build on each other: updateVolumen turns each vessel wine's volume into its base and
 * empties the volume, updateRazmerje writes the shares as text, and updateDodano spreads a
 * requested total. Added wines keep their own litres, and only what is left of the request is
 * divided over all live rows, added ones included. Fixed examples cover rounding, deleted rows and
 * empty wines, and seeded random lines then check the same rules in whole hundredths of a litre.
 */
#include "data/session/MySQLtoXml.h"
#include "data/session/SQLtoXml.h"
#include "warehouse/WineShares.h"

#include <gtest/gtest.h>

#include <iostream>
#include <algorithm>
#include <cmath>
#include <random>

namespace
{
    /** A wine row: a vessel's wine has volume and query share; an added one a
        base and the inserted flag. */
    struct Wine
    {
        const char* name;
        double volumen;
        // When null, the row gets no razmerje attribute at all, which differs from a share of "0".
        const char* razmerje = nullptr;
        bool added = false;
        bool deleted = false;
    };

    // Builds the rows on an XML root with empty COLUMNS and DATA elements, to which the wines are
    // appended in list order, so a wine's index in the list is its row index.
    std::unique_ptr<MySQLtoXml> rowsOf (std::initializer_list<Wine> wines)
    {
        auto root = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        root->createNewChildElement ("COLUMNS");
        root->createNewChildElement ("DATA");
        auto rows = std::make_unique<MySQLtoXml> (std::move (root));
        for (auto& wine : wines)
        {
            auto* row = rows->appendRow (MySQLtoXml::createRow());
            row->setAttribute ("sorta", wine.name);
            WineShares::writeNumber (*row, "volumen", wine.volumen);
            if (wine.razmerje != nullptr)
                row->setAttribute ("razmerje", wine.razmerje);
            if (wine.added)
            {
                // An added wine brings its base along, since updateVolumen sets bases from the
                // vessel's wines and leaves the added litres in place.
                WineShares::writeNumber (*row, "volumen_orig", wine.volumen);
                MySQLtoXml::setInserted (row);
            }
            if (wine.deleted)
                SQLtoXml::setDeleted (row, true);
        }
        return rows;
    }

    double number (MySQLtoXml& rows, int index, const char* name)
    {
        return WineShares::readNumber (*rows.getRow (index), name);
    }
} // namespace

// The line of 100 L from a vessel of 600 L of A, then 50 L of B added: the rest
// of the line keeps the composition the vessel has with B in it.
TEST (WineShares, theWorkedExampleSpreadsTheRestByTheNewComposition)
{
    auto rows = rowsOf ({{"A", 600, "100.0000"}});

    // The result is the line's total so far: the 600 has moved to the base and nothing is drawn
    // yet.
    EXPECT_DOUBLE_EQ (WineShares::updateVolumen (*rows), 0.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen_orig"), 600.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 0.0);

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 100), 100.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 100.0);

    auto* b = rows->appendRow (MySQLtoXml::createRow());
    b->setAttribute ("sorta", "B");
    WineShares::writeNumber (*b, "volumen", 50);
    WineShares::writeNumber (*b, "volumen_orig", 50);
    MySQLtoXml::setInserted (b);
    // The bases are 600 and 50, so the shares are 600/650 = 92.31 % and 50/650 = 7.69 %, written
    // with a decimal comma.
    WineShares::updateRazmerje (*rows);
    EXPECT_EQ (rows->getRow (0)->getStringAttribute ("razmerje"), "92,31");
    EXPECT_EQ (rows->getRow (1)->getStringAttribute ("razmerje"), "7,69");

    // Of the 150, B's own 50 is set aside and the remaining 100 is split as 92.31 and 7.69. B ends
    // at 50 + 7.69 = 57.69, while dodano holds only the split part.
    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 150), 150.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 92.31);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 7.69);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 92.31);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "volumen"), 57.69);
}

TEST (WineShares, aRequestBelowTheAddedWinesChangesNoRowAndGivesTheirTotal)
{
    auto rows = rowsOf ({{"A", 600, "92,31"}, {"B", 50, "7,69", true}, {"C", 30, "0", true}});
    WineShares::updateVolumen (*rows);
    // The snapshot is taken after updateVolumen, so the comparison shows only what updateDodano
    // does.
    const auto before = rows->getRoot()->toString();

    // B and C bring 50 + 30 = 80, more than the 60 asked for. There is no rest to divide, and the
    // caller learns the smallest total possible.
    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 60), 80.0);
    EXPECT_EQ (rows->getRoot()->toString(), before);
}

TEST (WineShares, theRoundingRestGoesToALiveRowSoThePartsSumExactly)
{
    // Three even shares of 100 L round to 33.33 each; the hundredth left goes
    // to a wine that is still in the line, not to a deleted one after it.
    auto rows = rowsOf ({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 7, nullptr, true, true}});
    WineShares::updateVolumen (*rows);
    WineShares::updateRazmerje (*rows);

    // The deleted D brings 7 litres that must not count: the full 100 goes to the three live rows,
    // and 3 · 33.33 = 99.99 leaves 0.01, which A receives.
    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 100), 100.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 33.34);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 33.33);
    EXPECT_DOUBLE_EQ (number (*rows, 2, "dodano"), 33.33);
    EXPECT_FALSE (rows->getRow (3)->hasAttribute ("dodano"));
    EXPECT_FALSE (rows->getRow (3)->hasAttribute ("razmerje"));
    // Two decimals hide the binary error of adding doubles, so the text compares exactly.
    EXPECT_EQ (
        juce::String (number (*rows, 0, "dodano") + number (*rows, 1, "dodano") + number (*rows, 2, "dodano"), 2),
        "100.00");
}

TEST (WineShares, aShareIsReadWithEitherDecimalSeparator)
{
    for (auto* shown : {"92,31", "92.31"})
    {
        auto rows = rowsOf ({{"A", 600, shown}, {"B", 50, "7,69"}});
        WineShares::updateVolumen (*rows);
        // Neither wine is added, so the whole 100 is divided and the parts are 92.31 and 7.69 for
        // both spellings.
        WineShares::updateDodano (*rows, 100);
        EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 92.31) << shown;
        EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 7.69) << shown;
    }
}

TEST (WineShares, winesThatAllHoldNothingGetEvenShares)
{
    auto rows = rowsOf ({{"A", 0}, {"B", 0, nullptr, true}});
    WineShares::updateVolumen (*rows);
    // The bases sum to zero and give no proportion to divide by, so each of the two wines gets
    // 100/2 = 50 %.
    WineShares::updateRazmerje (*rows);

    EXPECT_EQ (rows->getRow (0)->getStringAttribute ("razmerje"), "50,00");
    EXPECT_EQ (rows->getRow (1)->getStringAttribute ("razmerje"), "50,00");
    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 10), 10.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 5.0);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "volumen"), 5.0);
}

// The shares come from each wine's litres, not from percentages rounded to two
// decimals: 33.33 % of 10 000 l would give 3 333 l where 3 333.30 l is due.
TEST (WineShares, thePartsFollowTheLitresNotTheRoundedPercentages)
{
    auto rows = rowsOf ({{"A", 333.33}, {"B", 333.33}, {"C", 333.34}});
    WineShares::updateVolumen (*rows);
    WineShares::updateRazmerje (*rows);

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 10000), 10000.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 3333.30);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "volumen"), 3333.30);
    EXPECT_DOUBLE_EQ (number (*rows, 2, "volumen"), 3333.40);
    // C shows the rounded share 33,33 although its exact one is 33.334 %, yet it receives 3333.40:
    // the text is for display and the litres decide.
    EXPECT_EQ (rows->getRow (2)->getStringAttribute ("razmerje"), "33,33");
}

namespace
{
    using Hundredths = long long;

    Hundredths hundredths (MySQLtoXml& rows, int index, const char* name)
    {
        // Rounds instead of truncating, because a value such as 57.69 times 100 may land just
        // below 5769. Whole numbers then add up without error.
        return std::llround (number (rows, index, name) * 100.0);
    }
} // namespace

// Vessels of one to eight wines of 0.01 l to 20 000 l, one wine added to the
// line, and a line of any size the added wine leaves room for: the parts are
// what the article's child rows store and what a received article books.
TEST (WineShares, seededLinesShareExactlyByLitres)
{
    // Fixed seeds make a failure repeatable. The engine's sequence is set by the C++ standard but
    // the distribution's is not, so a seed gives the same lines only with the same standard
    // library.
    for (const std::uint64_t seed : {1217ull, 20241217ull})
    {
        std::mt19937_64 random (seed);
        const auto between = [&] (Hundredths low, Hundredths high)
        { return std::uniform_int_distribution<Hundredths> (low, high) (random); };
        // One wine in four holds less than a litre and one in four 1 to 1 000 l; the rest range
        // from 0.01 to 20 000 l. Tiny wines beside huge ones strain the rounding most.
        const auto wine = [&]
        {
            const auto kind = between (0, 3);
            return kind == 0 ? between (1, 99) : kind == 1 ? between (100, 100000) : between (1, 2000000);
        };

        int lines = 0, smallBesideLarge = 0;
        for (int i = 0; i < 3000; ++i)
        {
            SCOPED_TRACE ("seed " + std::to_string (seed) + " line " + std::to_string (i));
            auto rows = rowsOf ({});
            std::vector<Hundredths> bases ((size_t) between (1, 8));
            for (auto& h : bases)
            {
                h = wine();
                auto* row = rows->appendRow (MySQLtoXml::createRow());
                WineShares::writeNumber (*row, "volumen", (double) h / 100.0);
            }
            // Runs before the added wine is appended, so only the vessel's wines have their volume
            // turned into a base.
            WineShares::updateVolumen (*rows);

            const auto added = wine();
            auto* row = rows->appendRow (MySQLtoXml::createRow());
            WineShares::writeNumber (*row, "volumen", (double) added / 100.0);
            WineShares::writeNumber (*row, "volumen_orig", (double) added / 100.0);
            MySQLtoXml::setInserted (row);
            bases.push_back (added);
            WineShares::updateRazmerje (*rows);

            // Sums all bases but the last, which is the added wine's.
            Hundredths vessel = 0;
            for (size_t k = 0; k + 1 < bases.size(); ++k)
                vessel += bases[k];
            // The line is at least the added wine, so the request is not refused, and the rest is
            // at most vessel plus added. With 600 l and 50 l the line lies between 50 and 700 l.
            const auto line = added + between (0, vessel + added);
            const double total = WineShares::updateDodano (*rows, (double) line / 100.0);
            ASSERT_EQ (std::llround (total * 100.0), line);

            const auto rest = line - added;
            const long double whole = (long double) vessel + (long double) added;
            Hundredths sum = 0;
            for (int k = 0; k < (int) bases.size(); ++k)
            {
                const auto part = hundredths (*rows, k, "dodano");
                const auto litres = hundredths (*rows, k, "volumen");
                const long double exact = (long double) rest * (long double) bases[(size_t) k] / whole;
                EXPECT_GE (part, 0) << "wine " << k;
                // A part may be rounded down or up but may not be a whole hundredth away: an exact
                // 3333.3 allows 3333 or 3334.
                EXPECT_LT (std::fabs ((long double) part - exact), 1.0L) << "wine " << k << " off its proportion";
                // Only the last row, the added wine, has its own litres on top of its part of the
                // rest.
                EXPECT_EQ (litres, part + (k + 1 == (int) bases.size() ? added : 0)) << "wine " << k;
                sum += litres;
            }
            EXPECT_GT (hundredths (*rows, (int) bases.size() - 1, "volumen"), 0) << "the added wine has its part";
            EXPECT_EQ (sum, line) << "the parts add up to the line";
            // Counts the lines with at least two vessel wines that also mix a wine under 1 l with
            // one above 1 000 l. The number is only printed, to show that the seeds reach such
            // lines.
            smallBesideLarge += bases.size() > 2 && *std::min_element (bases.begin(), bases.end()) < 100
                                        && *std::max_element (bases.begin(), bases.end()) > 100000
                                    ? 1
                                    : 0;
            ++lines;
            // EXPECT does not stop the test, so this ends it after the first bad line instead of
            // repeating the failure thousands of times.
            if (HasFailure())
                return;
        }
        std::cout << "seed " << seed << ": " << lines << " lines, " << smallBesideLarge
                  << " with wines under 1 l beside one above 1 000 l" << std::endl;
    }
}
