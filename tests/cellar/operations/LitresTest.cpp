#include "tests/cellar/treatments/BottlingFormFixture.h"
#include "tests/cellar/plan/SliderTyping.h"

#include "cellar/operations/Pretok.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

namespace
{
    using Hundredths = long long;
    using PerWine = std::map<int, Hundredths>;

    /** A form's number as the program reads it: to the hundredth, halves away from zero. */
    Hundredths hundredthsOf (double litres)
    {
        const auto whole = (Hundredths) (std::fabs (litres) * 100.0 + 0.5);
        return litres < 0 ? -whole : whole;
    }

    std::string litres (Hundredths h)
    {
        std::ostringstream text;
        text << h / 100 << "." << (h % 100 < 10 ? "0" : "") << h % 100;
        return text.str();
    }

    std::string describe (const std::vector<Hundredths>& wines)
    {
        std::string text;
        for (auto h : wines)
            text += (text.empty() ? "" : "/") + litres (h);
        return text;
    }

    /** The run's seed: MOSTREL_LITRES_SEED when given (to repeat a run), else a new one; printed either way. */
    std::uint64_t seedOfTheRun()
    {
        static const std::uint64_t seed = []
        {
            if (const char* given = std::getenv ("MOSTREL_LITRES_SEED"))
                return (std::uint64_t) std::strtoull (given, nullptr, 10);
            return (std::uint64_t) std::random_device{}() << 32 ^ (std::uint64_t) juce::Time::currentTimeMillis();
        }();
        std::cout << "litres seed: " << seed << " (MOSTREL_LITRES_SEED=" << seed << " repeats it)" << std::endl;
        return seed;
    }

    /** Litres of n bottles of a bottle holding the given millilitres, as bottling books them. */
    Hundredths bottled (Hundredths count, Hundredths millilitres)
    {
        return (count * millilitres + 5) / 10;
    }
} // namespace

/**
    Transfers and bottlings through their forms, over vessels of one to eight
    wines, checked on the rows they store: every hundredth that leaves a wine
    arrives or is lost, every hundredth that stays is still in stock, and a
    form offers exactly what the vessel can give.
*/
class Litres : public BottlingForm
{
protected:
    /** Lets the forms' value changes through without the fixture's longer waits. */
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            pump (1);
    }

    /** A vessel of 1000 l holding wines of these volumes (in the order given). */
    int vesselOf (const std::vector<Hundredths>& wines)
    {
        const int id = addVessel ("L" + std::to_string (++vessels));
        for (auto h : wines)
            setStock (id, addWine (rebula, 2000 + (int) (vessels % 20)), litres (h));
        return id;
    }

    PerWine perWine (const std::string& sql)
    {
        PerWine values;
        for (auto& row : db.rows (sql))
            values[std::stoi (*row[0])] += std::stoll (*row[1]);
        return values;
    }

    PerWine stockOf (int vesselId)
    {
        return perWine ("SELECT vino, ROUND(100*volumen) FROM zaloga WHERE posoda=" + std::to_string (vesselId));
    }

    PerWine moved (const std::string& glavna, int vesselId, int smer)
    {
        return perWine ("SELECT vino, ROUND(100*volumen) FROM pretok WHERE glavna=" + glavna
                        + " AND posoda=" + std::to_string (vesselId) + " AND smer=" + std::to_string (smer));
    }

    PerWine lostUnder (const std::string& glavna)
    {
        return perWine ("SELECT vino, ROUND(100*volumen) FROM kalo WHERE glavna=" + glavna);
    }

    static Hundredths sum (const PerWine& values)
    {
        Hundredths total = 0;
        for (auto& [wine, h] : values)
            total += h;
        return total;
    }

    static Hundredths of (const PerWine& values, int wine)
    {
        const auto it = values.find (wine);
        return it != values.end() ? it->second : 0;
    }

    /** What a vessel must hold after its wines gave `out`: every wine that
        keeps a hundredth or more keeps its row, a wine that gave everything has none. */
    static PerWine leftAfter (const PerWine& before, const PerWine& out)
    {
        PerWine left;
        for (auto& [wine, h] : before)
            if (h - of (out, wine) != 0)
                left[wine] = h - of (out, wine);
        return left;
    }

    /** Every balance a posting under `glavna` owes from `source` (which held
        `held`), with what went elsewhere per wine (`in`), what was lost and
        the totals asked for. Failures name the case. */
    void expectBalanced (const std::string& glavna, int source, const PerWine& held, const PerWine& in,
                         Hundredths wanted, Hundredths wantedLoss)
    {
        const auto out = moved (glavna, source, 2);
        const auto lost = lostUnder (glavna);
        for (auto& [wine, h] : held)
        {
            EXPECT_EQ (of (out, wine), of (in, wine) + of (lost, wine)) << "wine " << wine << ": out = in + loss";
            EXPECT_GE (of (in, wine), 0) << "wine " << wine;
            EXPECT_GE (of (lost, wine), 0) << "wine " << wine;
            EXPECT_LE (of (out, wine), h) << "wine " << wine << " gave more than it held";
        }
        EXPECT_EQ (sum (in), wanted);
        EXPECT_EQ (sum (lost), wantedLoss);
        EXPECT_EQ (sum (out), wanted + wantedLoss);
        EXPECT_EQ (stockOf (source), leftAfter (held, out)) << "a wine that kept a hundredth lost its row";
        EXPECT_EQ (std::stoll (db.value ("SELECT COALESCE(ROUND(100*SUM(volumen)),0) FROM zaloga WHERE posoda="
                                         + std::to_string (source))),
                   sum (held) - wanted - wantedLoss)
            << "the vessel's stock is not the sum of what its wines kept";
    }

    /** A transfer form with both vessels, the loss and the quantity; the
        values as the form holds them are handed back. */
    std::unique_ptr<Pretok> transferForm (int source, int target, double quantity, double loss)
    {
        auto form = std::make_unique<Pretok>();
        form->setPosodaIDN (vessel (source), 1);
        form->setPosodaIDN (vessel (target), 2);
        form->ddv = 3;
        form->kalo = loss;
        settle();
        form->kolicina = quantity;
        settle();
        return form;
    }

    /** A bottling form over the vessel and a new batch of bottles of that
        many millilitres, with the loss set. */
    std::unique_ptr<Steklenice> bottlingForm (int vesselId, Hundredths millilitres, double loss)
    {
        const int model =
            models.count (millilitres) > 0
                ? models[millilitres]
                : (models[millilitres] = addModel ("m" + std::to_string (millilitres), (double) millilitres / 1000.0));
        const int batchId = addBatch ("P" + std::to_string (++batches), 2020, 0, rebula, model);
        auto form = std::make_unique<Steklenice>();
        form->setPosodaIDN (vessel (vesselId), 1);
        form->setSerijaIDN (batch (batchId), 1);
        TestWarehouseRow::nextChoice = warehouse (glavno);
        if (auto* row = dynamic_cast<TestWarehouseRow*> (form->getSkladisceRow()))
            row->buttonClicked();
        form->getLossValue() = loss;
        settle();
        return form;
    }

    static Hundredths bottleMaximum (Steklenice& form)
    {
        const double most = form.getBottleCountRow()->getSlider().getMaximum();
        return most < 0.5 ? 0 : (Hundredths) std::llround (most);
    }

    std::string lastJournal() { return db.value ("SELECT MAX(id) FROM glavna"); }

    std::map<Hundredths, int> models;
    int vessels = 0, batches = 0;
};

TEST_F (Litres, theNamedCasesKeepTheirLastHundredth)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a wine's last 0.01 l stays in stock: eight wines, 12 x 0.50 l bottled with 1.00 l loss",
         [&]
         {
             const int id = vesselOf ({72, 155, 6, 277, 82, 65, 59, 102});
             const auto held = stockOf (id);
             auto form = bottlingForm (id, 500, 1.0);
             form->getBottleCountValue() = 12;
             settle();
             const auto outcome = form->saveSteklenice();
             ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
             const auto glavna = lastJournal();
             expectBalanced (glavna, id, held,
                             perWine ("SELECT vino, ROUND(100*volumen) FROM kompozicija WHERE serija="
                                      + std::to_string (form->getBatch().id)),
                             600, 100);
             EXPECT_EQ (db.value ("SELECT ROUND(SUM(volumen),2) FROM zaloga WHERE posoda=" + std::to_string (id)),
                        "1.18");
         }},
        {"the transfer form writes off no real 0.01 l: 0.04 l of 0.06 moved with 0.01 l loss",
         [&]
         {
             const int source = vesselOf ({6});
             const int target = vesselOf ({});
             const auto held = stockOf (source);
             auto form = transferForm (source, target, 0.04, 0.01);
             const auto posted = form->savePretok();
             ASSERT_TRUE (posted.wasOk()) << posted.getErrorMessage();
             expectBalanced (lastJournal(), source, held, moved (lastJournal(), target, 1), 4, 1);
             EXPECT_EQ (db.value ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (source)), "0.01");
         }},
        {"the bottling form offers every bottle of an exact fit: 3.49 l, loss 0.49 l, 0.75 l bottles",
         [&]
         {
             const int id = vesselOf ({349});
             const auto held = stockOf (id);
             auto form = bottlingForm (id, 750, 0.49);
             ASSERT_EQ (bottleMaximum (*form), 4);
             form->getBottleCountValue() = 4;
             settle();
             const auto outcome = form->saveSteklenice();
             ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
             expectBalanced (lastJournal(), id, held,
                             perWine ("SELECT vino, ROUND(100*volumen) FROM kompozicija WHERE serija="
                                      + std::to_string (form->getBatch().id)),
                             300, 49);
             EXPECT_EQ (count ("zaloga WHERE posoda=" + std::to_string (id)), 0);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.run();
    }
}

namespace
{
    /** Random vessels of one to eight wines: most wines of a few litres or
        less, some of a few hundredths, so that shares and rests of 0.01 to
        0.09 l come up often. */
    struct Draw
    {
        explicit Draw (std::uint64_t seed) : random (seed) {}

        Hundredths between (Hundredths low, Hundredths high)
        {
            return std::uniform_int_distribution<Hundredths> (low, high) (random);
        }

        std::vector<Hundredths> wines()
        {
            std::vector<Hundredths> volumes ((size_t) between (1, 8));
            for (auto& v : volumes)
            {
                const auto kind = between (0, 9);
                v = kind < 3 ? between (1, 9) : kind < 6 ? between (10, 99) : between (100, 300);
            }
            return volumes;
        }

        /** Splits a total of at least `parts` hundredths into that many wines of 0.01 l or more. */
        std::vector<Hundredths> split (Hundredths total, size_t parts)
        {
            std::vector<Hundredths> volumes (parts, 1);
            for (Hundredths rest = total - (Hundredths) parts; rest > 0;)
            {
                const auto piece = between (1, std::max<Hundredths> (1, rest / 2));
                volumes[(size_t) between (0, (Hundredths) parts - 1)] += piece;
                rest -= piece;
            }
            return volumes;
        }

        /** A loss to stand beside `base` litres: whole litres once the two
            reach 5 l, where the form offers whole litres only. */
        Hundredths lossBeside (Hundredths base)
        {
            const auto kind = between (0, 4);
            const auto k = kind == 0 ? 0 : kind < 3 ? between (1, 9) : between (10, 300);
            return base + k >= 500 ? 100 * (k / 100) : k;
        }

        /** A loss the form can hold: a vessel of 5 l or more offers whole litres only. */
        Hundredths loss (Hundredths stock, Hundredths most)
        {
            most = std::min (most, stock);
            if (most <= 0)
                return 0;
            const auto kind = between (0, 4);
            if (stock >= 500)
                return kind == 0 ? 0 : 100 * between (0, most / 100);
            return kind == 0 ? 0 : kind < 3 ? between (1, std::min<Hundredths> (9, most)) : between (1, most);
        }

        std::mt19937_64 random;
    };

    std::string total (const std::vector<Hundredths>& wines)
    {
        Hundredths sum = 0;
        for (auto h : wines)
            sum += h;
        return litres (sum);
    }
} // namespace

TEST_F (Litres, randomTransfersKeepEveryWinesBooksOnTheStoredRows)
{
    Draw draw (seedOfTheRun());
    int posted = 0, rests = 0, whole = 0;
    for (int i = 0; posted < 320 && i < 1000; ++i)
    {
        const auto wines = draw.wines();
        Hundredths stock = 0;
        for (auto h : wines)
            stock += h;

        // A whole vessel, a rest of 0.01 to 0.09 l, or any quantity; at times
        // into a target with exactly that much free space.
        const auto mode = draw.between (0, 2);
        const auto loss = draw.loss (stock, std::min<Hundredths> (stock - 1, 300));
        const auto rest = mode == 1 ? std::min (draw.between (1, 9), stock - loss - 1) : 0;
        const auto quantity = mode == 2 ? draw.between (1, stock - loss) : stock - loss - rest;
        const bool tight = draw.between (0, 3) == 0;

        const int source = vesselOf (wines);
        const int target = addVessel ("T" + std::to_string (i), tight ? (double) quantity / 100.0 : 1000.0);
        const auto held = stockOf (source);
        auto form = transferForm (source, target, (double) quantity / 100.0, (double) loss / 100.0);

        // What the form holds is what it posts (its sliders keep their own steps).
        const auto q = hundredthsOf ((double) form->kolicina.getValue());
        const auto k = hundredthsOf ((double) form->kalo.getValue());
        SCOPED_TRACE ("transfer " + std::to_string (i) + ": wines " + describe (wines) + " (" + total (wines)
                      + " l), quantity " + litres (q) + ", loss " + litres (k) + (tight ? ", target just fits" : ""));
        if (q <= 0)
            continue;
        rests += stock - q - k > 0 && stock - q - k < 10 ? 1 : 0;
        whole += stock - q - k == 0 ? 1 : 0;

        const auto result = form->savePretok();
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        ++posted;
        const auto glavna = lastJournal();
        const auto in = moved (glavna, target, 1);
        expectBalanced (glavna, source, held, in, q, k);
        EXPECT_EQ (stockOf (target), in) << "the target holds what came in";
        if (HasFailure())
            break;
    }
    std::cout << posted << " transfers, " << rests << " leaving 0.01 to 0.09 l, " << whole << " emptying the vessel"
              << std::endl;
    if (!HasFailure())
    {
        EXPECT_EQ (posted, 320);
    }
}

TEST_F (Litres, randomBottlingsKeepEveryWinesBooksAndBottleEveryExactFitWhole)
{
    Draw draw (seedOfTheRun() + 1);
    const Hundredths sizes[] = {750, 500, 1000, 375};
    int posted = 0, fits = 0, rests = 0;
    for (int i = 0; posted < 320 && i < 1000; ++i)
    {
        const auto millilitres = sizes[draw.between (0, 3)];
        // An exact fit (stock = loss + the litres of whole bottles), a rest of
        // 0.01 to 0.09 l beside them, or any vessel and any count.
        const auto mode = draw.between (0, 2);
        std::vector<Hundredths> wines;
        Hundredths loss = 0;
        if (mode == 2)
        {
            wines = draw.wines();
        }
        else
        {
            const auto n = millilitres == 375 ? 4 * draw.between (1, 4) : draw.between (1, 12);
            const auto parts = (size_t) draw.between (1, 8);
            const auto base = bottled (n, millilitres) + (mode == 1 ? draw.between (1, 9) : 0);
            loss = draw.lossBeside (base);
            wines = draw.split (std::max (base + loss, (Hundredths) parts), parts);
        }
        Hundredths stock = 0;
        for (auto h : wines)
            stock += h;
        if (mode == 2)
            loss = draw.loss (stock, stock);

        const int id = vesselOf (wines);
        const auto held = stockOf (id);
        auto form = bottlingForm (id, millilitres, (double) loss / 100.0);
        const auto k = hundredthsOf ((double) form->getLossValue().getValue());

        // The most whole bottles whose litres fit beside the loss.
        Hundredths most = 0;
        while (bottled (most + 1, millilitres) <= stock - k)
            ++most;
        const bool exact = most > 0 && bottled (most, millilitres) == stock - k;
        SCOPED_TRACE ("bottling " + std::to_string (i) + ": wines " + describe (wines) + " (" + total (wines)
                      + " l), loss " + litres (k) + ", bottles of " + std::to_string (millilitres) + " ml, "
                      + std::to_string (most) + " fit" + (exact ? " exactly" : ""));
        EXPECT_EQ (bottleMaximum (*form), most) << "the form's most bottles";
        if (most == 0)
            continue;

        const auto bottles = exact || draw.between (0, 1) == 0 ? most : draw.between (1, most);
        form->getBottleCountValue() = (int) bottles;
        settle();
        ASSERT_EQ ((Hundredths) std::floor ((double) form->getBottleCountValue().getValue()), bottles);
        ASSERT_EQ (hundredthsOf ((double) form->getLossValue().getValue()), k);
        fits += exact ? 1 : 0;
        const auto rest = stock - k - bottled (bottles, millilitres);
        rests += rest > 0 && rest < 10 ? 1 : 0;

        const auto outcome = form->saveSteklenice();
        ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
        ++posted;
        const auto batchId = std::to_string (form->getBatch().id);
        expectBalanced (lastJournal(), id, held,
                        perWine ("SELECT vino, ROUND(100*volumen) FROM kompozicija WHERE serija=" + batchId),
                        bottled (bottles, millilitres), k);
        EXPECT_EQ (db.value ("SELECT stevilo FROM steklenicenje WHERE serija=" + batchId), std::to_string (bottles));
        if (exact)
        {
            EXPECT_EQ (count ("zaloga WHERE posoda=" + std::to_string (id)), 0) << "an exact fit empties the vessel";
        }
        if (HasFailure())
            break;
    }
    std::cout << posted << " bottlings, " << fits << " of an exact fit, " << rests << " leaving 0.01 to 0.09 l"
              << std::endl;
    if (!HasFailure())
    {
        EXPECT_EQ (posted, 320);
    }
}

namespace
{
    /** A quantity as a user types it, with a point or the interface's comma. */
    juce::String typed (Hundredths h, bool comma)
    {
        return juce::String (h / 100) + (comma ? "," : ".") + juce::String (h % 100).paddedLeft ('0', 2);
    }
} // namespace

// What a user types into the sliders' boxes is what is booked, to the
// hundredth, in vessels of 0.01 l to 20 000 l: quantities of any fraction, the
// whole stock, and losses beside them.
TEST_F (Litres, typedQuantitiesAreBookedAsTypedAndEveryVesselEmptiesInOneTransfer)
{
    Draw draw (seedOfTheRun() + 2);
    int posted = 0, emptied = 0, bottlings = 0;
    for (int i = 0; i < 60; ++i)
    {
        // Stocks across the whole range: hundredths, litres, hundreds and thousands of litres.
        const auto scale = draw.between (0, 3);
        const auto stock = scale == 0   ? draw.between (1, 99)
                           : scale == 1 ? draw.between (100, 999)
                           : scale == 2 ? draw.between (1000, 99999)
                                        : draw.between (100000, 2000000);
        const auto parts = (size_t) std::min<Hundredths> (stock, draw.between (1, 8));
        const auto wines = draw.split (stock, parts);
        const int source = addVessel ("S" + std::to_string (i), 20000);
        for (auto h : wines)
            setStock (source, addWine (rebula, 2000 + i % 20), litres (h));
        const int target = addVessel ("D" + std::to_string (i), 20000);
        const auto held = stockOf (source);

        const bool whole = draw.between (0, 1) == 0;
        const auto loss = whole || stock < 2 ? 0 : draw.between (0, std::min<Hundredths> (stock - 1, 999));
        const auto quantity = whole ? stock : draw.between (1, stock - loss);
        const bool comma = draw.between (0, 1) == 0;
        SCOPED_TRACE ("transfer " + std::to_string (i) + ": wines " + describe (wines) + ", typed "
                      + typed (quantity, comma).toStdString() + " with loss " + typed (loss, comma).toStdString());

        auto form = transferForm (source, target, 0.0, 0.0);
        const auto boxes = dialogs.getShown().size();
        ASSERT_TRUE (typeIntoSlider (form->getLossSlider()->getSlider(), typed (loss, comma)));
        settle();
        ASSERT_TRUE (typeIntoSlider (form->getQuantitySlider()->getSlider(), typed (quantity, comma)));
        settle();
        ASSERT_EQ (dialogs.getShown().size(), boxes) << dialogs.getShown().back().text;
        const auto result = form->savePretok();
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        ++posted;
        const auto glavna = lastJournal();
        expectBalanced (glavna, source, held, moved (glavna, target, 1), quantity, loss);
        if (whole)
        {
            EXPECT_EQ (count ("zaloga WHERE posoda=" + std::to_string (source)), 0) << "the vessel empties";
            ++emptied;
        }

        // The bottling's loss, typed beside the bottles that still fit.
        const auto left = stock - quantity - loss;
        if (left >= 2 && draw.between (0, 1) == 0)
        {
            const int bottlingSource = addVessel ("B" + std::to_string (i), 20000);
            for (auto h : draw.split (left, std::min<size_t> ((size_t) left, parts)))
                setStock (bottlingSource, addWine (rebula, 2000 + i % 20), litres (h));
            const auto before = stockOf (bottlingSource);
            const auto bottleLoss = draw.between (1, left - 1);
            auto bottling = bottlingForm (bottlingSource, 10, 0.0);
            ASSERT_TRUE (typeIntoSlider (bottling->getLossRow()->getSlider(), typed (bottleLoss, comma)));
            settle();
            const auto bottles = left - bottleLoss;
            bottling->getBottleCountValue() = (int) bottles;
            settle();
            ASSERT_EQ (dialogs.getShown().size(), boxes) << dialogs.getShown().back().text;
            const auto outcome = bottling->saveSteklenice();
            ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
            expectBalanced (lastJournal(), bottlingSource, before,
                            perWine ("SELECT vino, ROUND(100*volumen) FROM kompozicija WHERE serija="
                                     + std::to_string (bottling->getBatch().id)),
                            bottled (bottles, 10), bottleLoss);
            ++bottlings;
        }
        if (HasFailure())
            break;
    }
    std::cout << posted << " typed transfers, " << emptied << " emptying their vessel, " << bottlings
              << " typed bottling losses" << std::endl;
}
