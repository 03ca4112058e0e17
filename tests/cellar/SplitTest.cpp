/*
 * Checks how an amount of wine is divided over several wines so that the shares, counted in whole
 * hundredths of a litre, add up to that amount exactly. The tables cover three ways of doing it:
 * razdeli rounds the shares and settles the difference on the first wine where it can, sorazmerno
 * hands out leftover hundredths by largest remainder, and pretok gives each wine an amount out, an
 * amount in and a loss. Volumes and expected shares are written in litres and turned into Quantity
 * before they are compared, and results keep the order of the input wines.
 */
#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
    std::vector<Quantity> litres (const std::vector<double>& volumes)
    {
        std::vector<Quantity> quantities;
        for (double v : volumes)
            quantities.push_back (Quantity::fromLitres (v));
        return quantities;
    }

    // Adds in integer hundredths, so a sum can be compared for equality without any tolerance for
    // floating point.
    juce::int64 sumOf (const std::vector<Quantity>& shares)
    {
        juce::int64 sum = 0;
        for (auto share : shares)
            sum += share.inHundredths();
        return sum;
    }

    // One row of a table shared by the razdeli and sorazmerno tests: shares[i] belongs to
    // volumes[i], so both lists need the same length, and no volumes means no shares.
    struct SplitCase
    {
        std::vector<double> volumes;
        double total;
        std::vector<double> shares;
    };
} // namespace

TEST (Split, sharesFollowTheVolumesAndTheFirstWineTakesTheRoundingRest)
{
    // In the row that splits 1 l over three equal wines each share is 0.333, the second and third
    // get 0.33 and the first takes 0.34. With 500 and 0.01 the small wine's share of 0.01 rounds
    // to 0 and the first takes it whole.
    const SplitCase cases[] = {
        {{222, 111}, 100, {66.67, 33.33}},
        {{600, 300, 100}, 500, {300, 150, 50}},
        {{600, 300, 100}, 510, {306, 153, 51}},
        {{600, 300, 100}, 10, {6, 3, 1}},
        {{10, 10, 10}, 1, {0.34, 0.33, 0.33}},
        {{10, 10, 10}, 0, {0, 0, 0}},
        {{10, 10, 10}, 30, {10, 10, 10}},
        {{500, 0.01}, 0.01, {0.01, 0}},
        {{}, 5, {}},
    };

    for (const auto& c : cases)
    {
        const auto shares = Razdelitev::razdeli (litres (c.volumes), Quantity::fromLitres (c.total));
        ASSERT_EQ (shares.size(), c.shares.size());
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_EQ (shares[i], Quantity::fromLitres (c.shares[i])) << "total " << c.total << " wine " << i;
    }
}

TEST (Split, noShareIsNegativeAndTheSharesAddUpExactly)
{
    // Several small wines of like volume whose shares all round up: the rest of
    // the first wine would fall below 0.
    const auto mended = Razdelitev::razdeli (litres ({1, 1, 1, 1}), Quantity::fromHundredths (2));
    // Each wine's share is half a hundredth. Rounded up, the last three would take 3 of the 2
    // hundredths and leave the first with -1, so the excess has to be taken back from them.
    EXPECT_EQ (sumOf (mended), 2);
    for (auto share : mended)
        EXPECT_FALSE (share.isNegative());

    // The totals stop at 0.60 l while the smallest stock is 2 l, so the stock is large enough in
    // every round. The extra hundredth or two makes the first wine slightly larger than its
    // equals, which moves the rounding borders.
    for (int wines = 2; wines <= 7; ++wines)
        for (int extra = 0; extra < 3; ++extra)
            for (int total = 0; total <= 60; ++total)
            {
                std::vector<double> volumes ((size_t) wines, 1.0);
                volumes[0] += extra * 0.01;
                const double quantity = total / 100.0;
                const auto shares = Razdelitev::razdeli (litres (volumes), Quantity::fromHundredths (total));

                EXPECT_EQ (sumOf (shares), total) << wines << " wines, total " << quantity;
                const double stock = std::accumulate (volumes.begin(), volumes.end(), 0.0);
                for (size_t i = 0; i < shares.size(); ++i)
                {
                    EXPECT_FALSE (shares[i].isNegative()) << wines << " wines, total " << quantity << ", wine " << i;
                    // Taking back a hundredth keeps each share near its proportion.
                    EXPECT_LE (std::abs (shares[i].toLitres() - volumes[i] * quantity / stock), 0.01 * wines)
                        << wines << " wines, total " << quantity << ", wine " << i;
                }
            }
}

TEST (Split, everyWineOfATransferGivesWhatMovesPlusWhatIsLostWithinWhatItHolds)
{
    // A wine's outflow holds both what moves and what is lost, so the two must round together. In
    // the row of 0.05 and 0.03 the halves are 2.5 and 1.5 hundredths; rounded up they would make 5
    // where only 4 may move. In the last row 0.14 leaves a stock of 0.30: each small wine's 0.0047
    // rounds to 0, and the first holds only 0.10.
    const struct
    {
        std::vector<double> volumes;
        double quantity, loss;
    } cases[] = {
        {{333.33, 120.01, 46.66}, 250.00, 3.33},
        {{2, 2, 2, 2, 2}, 0.75, 0.03},
        {{3, 3, 3}, 1.00, 0.10},
        {{55.55, 44.44, 0.01}, 33.33, 2.22},
        {{7.77, 5.55, 1.11}, 1.50, 0.01},
        {{10, 10, 10}, 29.99, 0.01},
        {{1, 1, 1, 1}, 0.01, 0.03},    // far more lost than moved
        {{0.05, 0.03}, 0.04, 0.04},    // the whole stock, halves that both round up
        {{1.11, 1.11, 1.11}, 0, 3.33}, // all of it lost
        {{0.10, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
          0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01},
         0.12,
         0.02}, // the smaller wines all round down: the first cannot give their rest alone
    };

    for (const auto& c : cases)
    {
        const auto parts =
            Razdelitev::pretok (litres (c.volumes), Quantity::fromLitres (c.quantity), Quantity::fromLitres (c.loss));
        ASSERT_EQ (parts.size(), c.volumes.size()) << c.volumes[0];
        juce::int64 in = 0, lost = 0;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            const auto& p = parts[i];
            const auto noter = p.noter.inHundredths(), ven = p.ven.inHundredths(), kalo = p.kalo.inHundredths();
            EXPECT_EQ (ven, noter + kalo) << c.volumes[0] << " wine " << i;
            EXPECT_GE (noter, 0) << c.volumes[0] << " wine " << i;
            EXPECT_GE (kalo, 0) << c.volumes[0] << " wine " << i;
            EXPECT_LE (ven, Quantity::hundredths (c.volumes[i])) << c.volumes[0] << " wine " << i;
            in += noter;
            lost += kalo;
        }
        EXPECT_EQ (in, Quantity::hundredths (c.quantity)) << c.volumes[0];
        EXPECT_EQ (lost, Quantity::hundredths (c.loss)) << c.volumes[0];
    }

    // The wine of 120.01 l: 60.80 out, of it 0.80 lost, and 60.00 in; the
    // largest takes the rests.
    const auto parts = Razdelitev::pretok (litres ({333.33, 120.01, 46.66}), Quantity::fromHundredths (25000),
                                           Quantity::fromHundredths (333));
    // The stock is 500.00 and 253.33 leaves it, so this wine gives 60.804, rounded to 60.80, and
    // loses 0.799, rounded to 0.80. Its inflow is the difference, 60.00, though 250.00 split
    // directly would come to 60.005. The first wine's outflow is what the others leave: 253.33 -
    // 60.80 - 23.64 = 168.89.
    EXPECT_EQ (parts[1].ven, Quantity::fromHundredths (6080));
    EXPECT_EQ (parts[1].kalo, Quantity::fromHundredths (80));
    EXPECT_EQ (parts[1].noter, Quantity::fromHundredths (6000));
    EXPECT_EQ (parts[0].ven, Quantity::fromHundredths (16889));
}

TEST (Split, aTransferMovesTheBlendAndRefusesSharesOutsideTheStock)
{
    const auto l = [] (double v) { return Quantity::fromLitres (v); };
    const auto parts = Razdelitev::pretok (litres ({600, 300, 100}), l (500), l (10));
    ASSERT_EQ (parts.size(), 3u);
    const double in[] = {300, 150, 50}, out[] = {306, 153, 51}, lost[] = {6, 3, 1};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (parts[i].noter, l (in[i])) << i;
        EXPECT_EQ (parts[i].ven, l (out[i])) << i;
        EXPECT_EQ (parts[i].kalo, l (lost[i])) << i;
    }

    // An empty list is the refusal. The check is on moved plus lost: 90 + 20 exceeds the 100 held,
    // while 90 + 10 below just reaches it and is accepted.
    EXPECT_TRUE (Razdelitev::pretok (litres ({100}), l (90), l (20)).empty()) << "more out than the source holds";
    EXPECT_TRUE (Razdelitev::pretok (litres ({100}), l (-1), l (0)).empty());
    EXPECT_TRUE (Razdelitev::pretok ({}, l (1), l (0)).empty());
    EXPECT_EQ (Razdelitev::pretok (litres ({100}), l (90), l (10)).size(), 1u) << "the whole stock may go";
}

TEST (Split, theLargestRemainderGivesEachPartItsProportionCutToTheHundredth)
{
    // Shares are cut down first, then the missing hundredths go to the largest remainders. For 1
    // and 3 sharing 0.02 the exact shares are 0.5 and 1.5 hundredths, cut to 0 and 1 with equal
    // remainders, so the larger wine gets the last one. In the 5902.86 row the small wines are cut
    // to 0.06 with remainders near a whole hundredth, and the three missing hundredths bring them
    // back to 0.07. Volumes that are all 0 share evenly.
    const SplitCase cases[] = {
        // 3333.30/3333.30/3333.40 exactly: no share rounded to a percent first.
        {{333.33, 333.33, 333.34}, 10000, {3333.30, 3333.30, 3333.40}},
        // Three even thirds: the one hundredth left goes to the first.
        {{1, 1, 1}, 100, {33.34, 33.33, 33.33}},
        // On a tie of remainders the larger wine takes the hundredth.
        {{1, 3}, 0.02, {0, 0.02}},
        {{5902.86, 0.07, 0.07, 0.07}, 5902.86, {5902.65, 0.07, 0.07, 0.07}},
        {{0, 0}, 10, {5, 5}},
        {{20000, 0.01}, 1, {1, 0}},
        {{}, 5, {}},
    };
    for (const auto& c : cases)
    {
        const auto parts = Razdelitev::sorazmerno (litres (c.volumes), Quantity::fromLitres (c.total));
        ASSERT_EQ (parts.size(), c.shares.size());
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ (parts[i], Quantity::fromLitres (c.shares[i])) << "total " << c.total << " part " << i;
    }
}
