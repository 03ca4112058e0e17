/*
 * Runs the cellar work editor from filled-in fields to the OK button and compares the database
 * afterwards. A posted work writes a journal row and one vinopravilo row per wine; a loss is also
 * shared over the wines, taken out of the stock and written to pretok and kalo. Refused input must
 * show its message and leave the data and the table locks as they were before the press. Tests set
 * the fields through fill, except where the loss is typed into the slider itself.
 */
#include "OperationsFixture.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "tests/cellar/plan/SliderTyping.h"

#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/settings/SettingsStore.h"

#include <random>

class CellarWork : public OperationsTest
{
protected:
    // Opens the editor and fills it without pressing OK. The result is null when the editor did
    // not open, so callers assert on it first. The vessel is set and its messages are pumped
    // before the loss is entered. The loss is text with a decimal comma, as in "0,35".
    VinskoOpravilo* fill (int vessel, const juce::String& loss)
    {
        auto* editor = open<VinskoOpravilo>();
        if (editor == nullptr)
            return nullptr;
        editor->setPosodaIDN (data.read (vessel), 1);
        pump();
        editor->kalo = loss;
        editor->ddv = 3;
        return editor;
    }

    // Returns the wine ids in the order of the stock rows, not sorted by wine. The first of them
    // is the wine that settles the rounding difference of a loss.
    std::vector<std::string> stockRows (int vessel)
    {
        std::vector<std::string> ids;
        for (auto& row :
             data.db.rows ("SELECT vino FROM zaloga WHERE posoda=" + std::to_string (vessel) + " ORDER BY id"))
            ids.push_back (*row[0]);
        return ids;
    }

    // A subquery for the newest journal row, so it means this test's work only right after a
    // successful press of OK.
    static std::string lastJournal() { return "(SELECT MAX(id) FROM glavna)"; }
};

TEST_F (CellarWork, withoutLossEveryWineGetsItsRowAndNothingMoves)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "60"}, {data.rebula, 2021, "40.5"}});
    const auto wines = stockRows (vessel);
    ASSERT_NE (fill (vessel, "0"), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();

    EXPECT_EQ (data.text ("SELECT opravilo FROM glavna WHERE id=" + lastJournal()), "30");
    // A loss of 0 must not leave zero rows behind, neither as a movement nor as a loss, while
    // vinopravilo still records each wine with its full volume.
    EXPECT_EQ (data.count ("pretok"), 0);
    EXPECT_EQ (data.count ("kalo"), 0);
    EXPECT_EQ (
        data.text ("SELECT posoda, vino, volumen FROM vinopravilo WHERE glavna=" + lastJournal() + " ORDER BY vino"),
        std::to_string (vessel) + ":" + wines[0] + ":60 " + std::to_string (vessel) + ":" + wines[1] + ":40.5");
}

TEST_F (CellarWork, theLossIsSharedByVolumeAndTheFirstStockRowTakesTheRest)
{
    const int vessel =
        vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}, {data.rebula, 2021, "10"}, {data.rebula, 2022, "10"}});
    const auto wines = stockRows (vessel);
    ASSERT_NE (fill (vessel, "1"), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();

    // Each wine's share of 1 l is 0.333, which rounds to 0.33; the three make 0.99, and the
    // missing hundredth goes to the first, 0.34. The outflow and the loss record have to agree
    // wine by wine, and 30 - 1 leaves 29 in stock.
    const std::string expected = wines[0] + ":0.34 " + wines[1] + ":0.33 " + wines[2] + ":0.33";
    EXPECT_EQ (
        data.text ("SELECT vino, volumen FROM pretok WHERE smer=2 AND glavna=" + lastJournal() + " ORDER BY vino"),
        expected);
    EXPECT_EQ (data.text ("SELECT vino, volumen FROM kalo WHERE glavna=" + lastJournal() + " ORDER BY vino"), expected);
    EXPECT_EQ (data.count ("vinopravilo"), 3);
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM zaloga WHERE posoda=" + std::to_string (vessel)), "29");
}

TEST_F (CellarWork, noWineLosesMoreThanItHoldsWhenTheOthersRoundDown)
{
    // 0.35 of 0.40: the three larger wines' shares of 0.11375 round down, and
    // the first stock row, holding 0.01, cannot take their rest of 0.02.
    const int vessel = vesselWith ("Sod", 1000,
                                   {{data.rebula, 2020, "0.01"},
                                    {data.rebula, 2021, "0.13"},
                                    {data.rebula, 2022, "0.13"},
                                    {data.rebula, 2023, "0.13"}});
    const auto wines = stockRows (vessel);
    ASSERT_NE (fill (vessel, "0,35"), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();

    // The larger wines round to 0.11 each, 0.33 together. The first can give only its 0.01, so the
    // last hundredth falls to the second wine, which gives 0.12.
    EXPECT_EQ (data.text ("SELECT vino, volumen FROM kalo WHERE glavna=" + lastJournal() + " ORDER BY vino"),
               wines[0] + ":0.01 " + wines[1] + ":0.12 " + wines[2] + ":0.11 " + wines[3] + ":0.11");
    EXPECT_EQ (data.db.value ("SELECT ROUND(SUM(volumen),2) FROM zaloga WHERE posoda=" + std::to_string (vessel)),
               "0.05");
}

TEST_F (CellarWork, aLossAboveTheStockIsRefusedAndLeavesNoLockBehind)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}});
    ASSERT_NE (fill (vessel, "10,01"), nullptr);
    // Taken after the fields are filled, so the comparison covers just what the refused press
    // does.
    const auto before = snapshot();

    // Another workstation can lock the tables at once, also while the user reads the refusal.
    int boxes = 0;
    dialogs.whileShown (
        [&] (const ScriptedDialogs::Shown& box)
        {
            ++boxes;
            EXPECT_TRUE (data.db.takesWriteLocks ({"zaloga", "glavna", "vinopravilo"})) << box.text;
        });
    EXPECT_FALSE (pressOk());
    // Without this count the lock check inside the callback could pass simply because no box was
    // ever shown.
    EXPECT_GE (boxes, 1);
    EXPECT_EQ (lastError(), juce::translate ("Kalo je vecji od zaloge"));
    EXPECT_EQ (snapshot(), before);
    EXPECT_TRUE (data.db.takesWriteLocks ({"zaloga", "glavna"}));
}

TEST_F (CellarWork, anEmptyVesselIsRefused)
{
    const int vessel = data.addVessel ("Prazen");
    ASSERT_NE (fill (vessel, "0"), nullptr);
    const auto before = snapshot();
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Opravilo prazna posoda"));
    EXPECT_EQ (snapshot(), before);
}

TEST_F (CellarWork, aPriceOfZeroIsTakenANegativeOneAndAMissingVatAreRefused)
{
    struct Case
    {
        const char* price;
        int vat;
        const char* message; // empty: posted
        double storedPrice;  // below 0: none stored
    };
    // A price of 0 is valid and is stored, so "0" must not be treated like a missing price. In the
    // second row the price is fine but the VAT is missing, and then the price must not be
    // remembered either.
    const Case cases[] = {
        {"-0,01", 3, "Cena artikla ni podana!", -1},
        {"2,50", 0, "DDV artikla ni podan!", -1},
        {"0", 3, "", 0},
    };

    for (const auto& c : cases)
    {
        // The remembered price outlives a case, so a key left by an earlier one would spoil the
        // containsKey check below.
        SettingsStore::current().removeValue (PlanSettingKeys::odprtoAddArtikelCenaizdelka);
        const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}});
        auto* editor = fill (vessel, "0");
        ASSERT_NE (editor, nullptr);
        editor->cena = c.price;
        editor->ddv = c.vat;

        const bool posted = pressOk();
        EXPECT_EQ (posted, *c.message == 0) << c.price;
        if (!posted)
        {
            EXPECT_EQ (lastError(), juce::translate (c.message));
            // A refused work leaves its window open; it is closed here before the next case opens
            // its own editor.
            window->closeMW();
            pump();
        }
        else
        {
            EXPECT_EQ (data.text ("SELECT cena, ddv FROM posoda WHERE id=" + std::to_string (vessel)), "0:3");
        }

        auto& settings = SettingsStore::current();
        EXPECT_EQ (settings.containsKey (PlanSettingKeys::odprtoAddArtikelCenaizdelka), c.storedPrice >= 0) << c.price;
        // The fallback of -1 is also the value the table uses for "none stored", so one comparison
        // serves both outcomes.
        EXPECT_DOUBLE_EQ (settings.getDoubleValue (PlanSettingKeys::odprtoAddArtikelCenaizdelka, -1), c.storedPrice)
            << c.price;
    }
}

TEST_F (CellarWork, theLossRowFollowsTheVessel)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "12"}});
    auto* editor = fill (vessel, "0");
    ASSERT_NE (editor, nullptr);
    auto* row = editor->getLossSlider();
    EXPECT_TRUE (row->isEnabled());
    // The stock of the vessel is the upper limit of the loss, so no more than the 12 l can be set
    // on the slider.
    EXPECT_DOUBLE_EQ (row->getSlider().getMaximum(), 12.0);

    // A default posoda stands for no vessel; without one there is no stock to lose from, and the
    // row is disabled.
    editor->setPosodaIDN (posoda(), 1);
    EXPECT_FALSE (row->isEnabled());
}

// The loss typed into the slider's box is the loss written off, to the
// hundredth: the whole stock of any vessel (96.85 l left 0.01 l when the loss
// was read through the slider's text) and losses of any fraction.
TEST_F (CellarWork, theTypedLossIsWrittenOffExactlyAndTheWholeStockEmptiesTheVessel)
{
    // The constant seed repeats the same cases on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random (20241217);
    const auto between = [&] (long long low, long long high)
    { return std::uniform_int_distribution<long long> (low, high) (random); };
    struct Case
    {
        long long stock, loss; ///< hundredths
    };
    std::vector<Case> cases = {{9685, 9685}, {1, 1}, {2000000, 2000000}, {12327, 12327}, {50000, 327}};
    for (int i = 0; i < 6; ++i)
    {
        const auto stock = between (1, 2000000);
        // Even rounds lose the whole stock and odd rounds a random part of it. The limit of
        // 2000000 hundredths is 20000 l, the size of the vessel created below.
        cases.push_back ({stock, i % 2 == 0 ? stock : between (1, stock)});
    }

    for (const auto& c : cases)
    {
        // Builds the text from integers, so no floating point enters the input: 9685 gives
        // "96,85", and 1 gives "0,01" thanks to the padding. The stock needs a point instead of
        // the comma for the database.
        const auto text = [] (long long h)
        { return juce::String (h / 100) + "," + juce::String (h % 100).paddedLeft ('0', 2); };
        SCOPED_TRACE ("stock " + text (c.stock) + ", loss " + text (c.loss));
        const int vessel =
            vesselWith ("Sod", 20000, {{data.rebula, 2020, text (c.stock).replace (",", ".").toStdString()}});
        auto* editor = fill (vessel, "0");
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (typeIntoSlider (editor->getLossSlider()->getSlider(), text (c.loss)));
        pump();
        ASSERT_TRUE (pressOk()) << lastError();

        EXPECT_EQ (data.db.value ("SELECT ROUND(100*SUM(volumen)) FROM kalo WHERE glavna=" + lastJournal()),
                   std::to_string (c.loss));
        // When the whole stock is lost the vessel may have no rows left and SUM gives NULL, which
        // COALESCE turns into 0. For a stock of 50000 and a loss of 327 the result has to be
        // 49673.
        EXPECT_EQ (data.db.value ("SELECT COALESCE(ROUND(100*SUM(volumen)),0) FROM zaloga WHERE posoda="
                                  + std::to_string (vessel)),
                   std::to_string (c.stock - c.loss));
    }
}
