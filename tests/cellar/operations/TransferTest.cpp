/*
 * Drives the transfer form from two chosen vessels to the rows it posts. The tests check how a
 * quantity and a loss are split over the source's wines, which inputs OK refuses, when the typing
 * question is asked and how far the sliders reach. Most follow one path: stock a source, fill the
 * form, press OK, then compare the movement, loss and stock rows, or a snapshot when nothing may
 * be stored. Volumes are expected to the hundredth of a litre.
 */
#include "OperationsFixture.h"

#include "cellar/operations/Pretok.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/session/LockedSection.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/WindowCommand.h"

#include <functional>

namespace
{
    using Transfer = OperationsTest;
} // namespace

// Helpers for the tests below. The readers of movements and losses look only at the newest journal
// row, so they have to be called before anything else is posted.
class TransferForm : public Transfer
{
protected:
    /** The editor with both vessels, the quantity, the loss and a VAT rate. */
    Pretok* fill (int source, int target, double quantity, double loss = 0)
    {
        auto* editor = open<Pretok>();
        // Null goes back to the test, which asserts on it; a failed open thus ends the test there
        // instead of crashing in the setters.
        if (editor == nullptr)
            return nullptr;
        editor->setPosodaIDN (data.read (source), 1);
        editor->setPosodaIDN (data.read (target), 2);
        // Lets the form react to the two vessels before the quantity and loss are set, since the
        // sliders' ends depend on both vessels.
        pump();
        editor->kolicina = quantity;
        editor->kalo = loss;
        // A rate other than zero is needed for OK to post; tests of the missing rate set it back
        // to 0 afterwards.
        editor->ddv = 3;
        return editor;
    }

    /** Each wine's movements of the last journal row: wine:direction:volume. */
    std::string movements (int vessel)
    {
        // In smer, 1 is wine coming into the target and 2 is wine leaving the source, so asking
        // for one vessel gives one side of the transfer. The volume leaving includes the loss.
        return data.text ("SELECT vino, smer, volumen FROM pretok WHERE glavna=(SELECT MAX(id) FROM glavna) AND posoda="
                          + std::to_string (vessel) + " ORDER BY vino, smer");
    }

    std::string losses()
    {
        return data.text ("SELECT vino, volumen FROM kalo WHERE glavna=(SELECT MAX(id) FROM glavna) ORDER BY vino");
    }

    /** The ids of the source's wines, in the order they were added. */
    std::vector<std::string> winesOf (int vessel)
    {
        // Lists the stock as it is now. A wine whose stock row is gone is left out, so read the
        // ids before posting a transfer that may empty the vessel.
        std::vector<std::string> ids;
        for (auto& row :
             data.db.rows ("SELECT vino FROM zaloga WHERE posoda=" + std::to_string (vessel) + " ORDER BY id"))
            ids.push_back (*row[0]);
        return ids;
    }
};

TEST_F (TransferForm, everyWineMovesInProportionAndTheLargestTakesTheRest)
{
    struct Case
    {
        std::vector<std::string> volumes;
        double quantity, loss;
        std::vector<std::string> in, out, lost;
    };
    // In the second case the first wine is 600 of 1000 l, so it gives 300 of the 500 l moved and 6
    // of the 10 l lost, and 306 l leave the source. In the first, 111 of 333 l gives 33.33 and the
    // larger wine takes the remaining 66.67, so the parts add up to exactly 100.
    const Case cases[] = {
        {{"222", "111"}, 100, 0, {"66.67", "33.33"}, {"66.67", "33.33"}, {}},
        {{"600", "300", "100"}, 500, 10, {"300", "150", "50"}, {"306", "153", "51"}, {"6", "3", "1"}},
    };

    for (const auto& c : cases)
    {
        std::vector<Wine> wines;
        // A vintage of its own for each volume keeps the wines apart, so that ids[i] belongs to
        // volumes[i].
        for (size_t i = 0; i < c.volumes.size(); ++i)
            wines.push_back ({data.rebula, 2020 + (int) i, c.volumes[i]});
        const int source = vesselWith ("Iz", 2000, wines);
        const int target = data.addVessel ("V", 2000);
        const auto ids = winesOf (source);

        ASSERT_NE (fill (source, target, c.quantity, c.loss), nullptr);
        ASSERT_TRUE (pressOk()) << lastError();

        std::string in, out, lost;
        // The expected texts follow the order in which the wines were added, while the queries
        // sort by vino. The two agree as long as later wines get higher ids.
        for (size_t i = 0; i < ids.size(); ++i)
        {
            in += (i > 0 ? " " : "") + ids[i] + ":1:" + c.in[i];
            out += (i > 0 ? " " : "") + ids[i] + ":2:" + c.out[i];
            // With no loss the list is empty and the expected text stays empty, which also demands
            // that no kalo row is written.
            if (i < c.lost.size())
                lost += (i > 0 ? " " : "") + ids[i] + ":" + c.lost[i];
        }
        EXPECT_EQ (movements (target), in);
        EXPECT_EQ (movements (source), out);
        EXPECT_EQ (losses(), lost);
        // A transfer is journalled as kind 6.
        EXPECT_EQ (data.text ("SELECT opravilo FROM glavna WHERE id=(SELECT MAX(id) FROM glavna)"), "6");
    }
}

TEST_F (TransferForm, aStockRowOffTheHundredthIsReadToItAndTheSourceEmpties)
{
    // 100.004 l is read as 100.00, so moving 100 takes everything. Without that rounding 0.004 l
    // would stay behind and keep the source's stock row alive.
    const int source = vesselWith ("Iz", 200, {{data.rebula, 2020, "100.004"}});
    const int target = data.addVessel ("V", 200);
    ASSERT_NE (fill (source, target, 100, 0), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();

    EXPECT_EQ (data.count ("zaloga WHERE posoda=" + std::to_string (source)), 0);
    EXPECT_EQ (data.db.value ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (target)), "100");
}

TEST_F (TransferForm, smallWinesWhoseSharesRoundUpNeverMoveANegativeQuantity)
{
    // Each of the four equal wines is due 0.02 / 4 = 0.005 l, which rounds up to 0.01. Three such
    // shares already make 0.03, so a plain remainder for the fourth would be -0.01.
    const int source = vesselWith (
        "Iz", 100,
        {{data.rebula, 2020, "1"}, {data.rebula, 2021, "1"}, {data.rebula, 2022, "1"}, {data.rebula, 2023, "1"}});
    const int target = data.addVessel ("V", 100);
    ASSERT_NE (fill (source, target, 0.02, 0.02), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();

    const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
    EXPECT_EQ (data.db.value ("SELECT COUNT(*) FROM pretok WHERE volumen < 0 AND glavna=" + glavna), "0");
    // The sums must hold however the hundredths are spread: 0.02 in, 0.02 lost, 0.04 out, and 4.00
    // - 0.04 = 3.96 left in the source.
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM pretok WHERE smer=1 AND glavna=" + glavna), "0.02");
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM pretok WHERE smer=2 AND glavna=" + glavna), "0.04");
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM kalo WHERE glavna=" + glavna), "0.02");
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM zaloga WHERE posoda=" + std::to_string (source)), "3.96");
}

// 1.00 l of 100.00 + 0.01 l: the small wine's share rounds to nothing and it
// neither gets a stock row of 0.00 in the target nor movement rows of 0.00.
TEST_F (TransferForm, aWineWhoseShareRoundsToNothingWritesNoRow)
{
    const int source = vesselWith ("Iz", 200, {{data.rebula, 2020, "100"}, {data.rebula, 2021, "0.01"}});
    const int target = data.addVessel ("V", 200);
    const auto ids = winesOf (source);
    struct Case
    {
        double quantity, loss;
    };
    // The second case goes on from the vessels the first one left, with 99 l and 0.01 l in the
    // source. Its loss of 0.5 l shows that the rule holds for a transfer with a loss too.
    for (const Case c : {Case{1, 0}, Case{0.5, 0.5}})
    {
        ASSERT_NE (fill (source, target, c.quantity, c.loss), nullptr);
        ASSERT_TRUE (pressOk()) << lastError();
        const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
        EXPECT_EQ (data.db.value ("SELECT COUNT(*) FROM pretok WHERE volumen < 0.01 AND glavna=" + glavna), "0");
        // Looks at the stock of all vessels, so a row of 0.00 is found in the source as well as in
        // the target.
        EXPECT_EQ (data.db.value ("SELECT COUNT(*) FROM zaloga WHERE volumen < 0.01"), "0");
        EXPECT_EQ (movements (target), ids[0] + ":1:" + (c.loss > 0 ? "0.5" : "1"));
        // The small wine keeps its whole 0.01 l in the source, because nothing of it was moved or
        // lost.
        EXPECT_EQ (data.text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (source)
                              + " AND vino=" + ids[1]),
                   ids[1] + ":0.01");
    }
}

TEST_F (TransferForm, quantitiesTheVesselsCannotTakeAndAMissingVatAreRefused)
{
    struct Case
    {
        double quantity, loss, targetCapacity;
        int vat;
        const char* message;
    };
    // The source holds 100 l. A loss of 101 is more than that alone; 95 + 10 = 105 is too much
    // only as a sum; 60 does not fit into 50 l of free space. The first case also breaks the sum,
    // so its message shows that the loss is checked first. The last one is a possible transfer
    // with just the rate missing.
    const Case cases[] = {
        {10, 101, 1000, 3, "Kalo je vecji od zaloge"},
        {95, 10, 1000, 3, "Volumen pretoka je vecji od zaloge"},
        {60, 0, 50, 3, "Volumen pretoka je vecji od placa"},
        {10, 0, 1000, 0, "DDV artikla ni podan!"},
    };

    for (const auto& c : cases)
    {
        const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
        const int target = data.addVessel ("V", c.targetCapacity);
        auto* editor = fill (source, target, c.quantity, c.loss);
        ASSERT_NE (editor, nullptr);
        editor->ddv = c.vat;

        const auto before = snapshot();
        EXPECT_FALSE (pressOk()) << c.message;
        EXPECT_EQ (lastError(), juce::translate (c.message));
        EXPECT_EQ (snapshot(), before) << c.message;
        // The refused form is closed so that the next case fills a fresh one with its own vessels.
        window->closeMW();
        pump();
    }
}

TEST_F (TransferForm, theRememberedPriceAndVatChangeOnlyWithATransferThatHappened)
{
    auto& settings = SettingsStore::current();
    // The starting values 2.5 and 1 differ from the 7 and 3 entered in the form, so a setting
    // written too early shows up in the comparison.
    settings.setValue (PlanSettingKeys::pretokCenavina, 2.5);
    settings.setValue (PlanSettingKeys::odprtoAddArtikelDdvizdelka, 1);
    auto remembered = [&]
    {
        return juce::String (settings.getDoubleValue (PlanSettingKeys::pretokCenavina)) + "/"
               + juce::String (settings.getIntValue (PlanSettingKeys::odprtoAddArtikelDdvizdelka));
    };

    // Each refusal comes after the price and the rate were read from the form.
    struct Case
    {
        const char* name;
        double loss;
        int vat;
        std::function<void()> arrange, restore;
    };
    // The three refusals strike at different depths: while the input is checked, at a row in the
    // middle of the posting, and at the commit when the rows are already written. The loss row
    // needs a loss of 1, as without one there is no kalo row to refuse.
    const Case cases[] = {
        {"no VAT rate", 0, 0, [] {}, [] {}},
        {"a loss row refused", 1, 3, [&] { data.refuse ("kalo", "INSERT"); },
         [&] { data.db.exec ("DROP TRIGGER refuse_kalo_INSERT"); }},
        {"the commit refused", 0, 3, [] { LockedSection::watchCommitsForTesting ([] (SQLtoXml&) { return false; }); },
         [] { LockedSection::watchCommitsForTesting ({}); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
        auto* editor = fill (source, data.addVessel ("V", 1000), 10, c.loss);
        ASSERT_NE (editor, nullptr);
        editor->cena = "7";
        editor->ddv = c.vat;
        c.arrange();
        EXPECT_FALSE (pressOk());
        // Has to run before the next transfer: a commit watcher left in place would also refuse
        // the one at the end, which must succeed.
        c.restore();
        EXPECT_EQ (remembered(), "2.5/1");
        window->closeMW();
        pump();
    }

    const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
    auto* editor = fill (source, data.addVessel ("V", 1000), 10);
    ASSERT_NE (editor, nullptr);
    editor->cena = "7";
    ASSERT_TRUE (pressOk()) << lastError();
    // The price comes from the form's text "7" and the rate 3 from fill.
    EXPECT_EQ (remembered(), "7/3");
}

TEST_F (TransferForm, aTypedSourceIntoAnUntypedTargetAsksWhetherToTakeItsTyping)
{
    struct Case
    {
        int answer;
        bool posted;
    };
    // Only answer 1 takes over the typing; 2 and 0 both count as a refusal, and the transfer is
    // not posted.
    for (const auto& c : {Case{1, true}, Case{2, false}, Case{0, false}})
    {
        const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
        // The source is typed before the form is filled, so that the form finds one typed and one
        // untyped vessel.
        const int typing = type (source, data.rebula, 2020, 3);
        const int target = data.addVessel ("V", 1000);
        auto* editor = fill (source, target, 40);
        ASSERT_NE (editor, nullptr);
        ASSERT_FALSE (editor->isTypingOpen());

        dialogs.thenAnswer (c.answer);
        // The number of boxes so far is the index of the first one OK shows, which has to be the
        // question. A refusal may show another box after it, so the last box would be the wrong
        // one to read.
        const auto before = dialogs.getShown().size();
        EXPECT_EQ (pressOk(), c.posted) << c.answer;
        ASSERT_GT (dialogs.getShown().size(), before);
        EXPECT_EQ (dialogs.getShown()[before].text,
                   juce::translate ("Posoda v katero gre nima tipizacije, poberi od prve posode"));

        // Compares variety, vintage and quality instead of the typing's id, so the target may have
        // a typing row of its own.
        const auto targetTyping = data.text ("SELECT t.sorta, t.letnik, t.kvaliteta FROM posoda p JOIN tipizacija t ON "
                                             "t.id=p.tipizacija WHERE p.id="
                                             + std::to_string (target));
        if (c.posted)
        {
            EXPECT_EQ (targetTyping, std::to_string (data.rebula) + ":2020:3");
            EXPECT_EQ (data.db.value ("SELECT tipizacija FROM posoda WHERE id=" + std::to_string (source)),
                       std::to_string (typing));
        }
        else
        {
            EXPECT_EQ (lastError(), juce::translate ("Tipizacija ni izbrana")) << c.answer;
            // Typing 1 stands for no typing, and the target still points to it after the refusal.
            EXPECT_EQ (data.db.value ("SELECT tipizacija FROM posoda WHERE id=" + std::to_string (target)), "1");
            window->closeMW();
            pump();
        }
    }
}

TEST_F (TransferForm, anUntypedBlendOfVarietiesMustBeTyped)
{
    // Rebula goes into merlot and neither vessel is typed, so there is no typing to take over and
    // OK has to refuse.
    const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
    const int target = vesselWith ("V", 1000, {{data.merlot, 2020, "100"}});
    ASSERT_NE (fill (source, target, 40), nullptr);
    const auto before = snapshot();
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Tipizacija ni izbrana"));
    EXPECT_EQ (snapshot(), before);
}

TEST_F (TransferForm, theLossLowersTheLargestQuantityWithinTheTargetsFreeSpace)
{
    const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
    const int roomy = data.addVessel ("V", 1000);
    // This target already holds 50 of its 100 l, so its free space and not the source's stock
    // becomes the limit.
    const int small = vesselWith ("M", 100, {{data.rebula, 2020, "50"}});

    auto* editor = fill (source, roomy, 0, 0);
    ASSERT_NE (editor, nullptr);
    auto& quantity = editor->getQuantitySlider()->getSlider();
    auto& loss = editor->getLossSlider()->getSlider();
    // The stock of 100 l is the limit here, as the target has 1000 l free.
    EXPECT_DOUBLE_EQ (quantity.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (loss.getMaximum(), 100.0);
    EXPECT_TRUE (quantity.isEnabled());

    editor->kalo = 30.0;
    pump();
    // The quantity may reach 100 - 30 = 70, while the loss slider still ends at the whole stock.
    EXPECT_DOUBLE_EQ (quantity.getMaximum(), 70.0);
    EXPECT_DOUBLE_EQ (loss.getMaximum(), 100.0);

    editor->setPosodaIDN (data.read (small), 2);
    // The end is the smaller of 70 l left after the loss and 50 l free in the target.
    EXPECT_DOUBLE_EQ (quantity.getMaximum(), 50.0);

    // A default posoda takes the source away; with no stock to draw on, both sliders are disabled.
    editor->setPosodaIDN (posoda(), 1);
    EXPECT_FALSE (quantity.isEnabled());
    EXPECT_FALSE (loss.isEnabled());
}

// A quantity typed first and a loss typed after it, OK clicked with the
// pointer: the loss lowers the quantity's end, but never the quantity typed,
// which is posted as typed or refused with the reason, nothing stored.
TEST_F (TransferForm, aTypedQuantityIsNeverCutByTheLossTypedAfterIt)
{
    struct Case
    {
        const char *quantity, *loss;
        const char* refusal; ///< null: posted as typed
        const char *in, *out, *lost;
    };
    // The source holds 400 l: 392 + 20 = 412 and 400 + 0.50 = 400.50 are both too much, while
    // 123.27 + 1.27 = 124.54 fits. The refused cases leave in, out and lost null.
    const Case cases[] = {
        {"392,00", "20,00", "Volumen pretoka je vecji od zaloge"},
        {"400", "0,50", "Volumen pretoka je vecji od zaloge"},
        {"123,27", "1,27", nullptr, "123.27", "124.54", "1.27"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.quantity) + " then " + c.loss);
        const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "400.00"}});
        const int target = data.addVessel ("V", 1000);
        auto* editor = fill (source, target, 0, 0);
        ASSERT_NE (editor, nullptr);
        // The order matters: the quantity is typed while the loss is still 0, so it is within
        // range at that moment, and only the loss typed next makes the sum too large.
        ASSERT_TRUE (typeKeysInto (editor->getQuantitySlider()->getSlider(), c.quantity));
        ASSERT_TRUE (typeKeysInto (editor->getLossSlider()->getSlider(), c.loss));

        const auto before = snapshot();
        auto* ok = barButton (*window, WindowCommand::ok);
        ASSERT_NE (ok, nullptr);
        const auto boxes = dialogs.getShown().size();
        clickWithPointer (*ok);
        pump();

        if (c.refusal != nullptr)
        {
            ASSERT_TRUE (isOpen());
            EXPECT_EQ (snapshot(), before);
            EXPECT_EQ (dialogs.getShown().size(), boxes + 1);
            EXPECT_TRUE (dialogs.getShown().back().text.contains (juce::translate (c.refusal)))
                << dialogs.getShown().back().text;
            // The comma is turned into a point for getDoubleValue, and both sides go through
            // Quantity so that they are compared in the same format.
            EXPECT_EQ (editor->getQuantitySlider()->getQuantity().toSql(),
                       Quantity::fromLitres (juce::String (c.quantity).replace (",", ".").getDoubleValue()).toSql())
                << "the typed quantity stays";
            window->closeMW();
            pump();
            // The comparisons below must not be reached by a refused case, because its expected
            // texts are null pointers.
            continue;
        }
        EXPECT_FALSE (isOpen());
        // Reading the wine after the posting works here because 400 - 124.54 = 275.46 l stay in
        // the source, so its stock row still exists.
        const auto wine = winesOf (source).front();
        EXPECT_EQ (movements (target), wine + ":1:" + c.in);
        EXPECT_EQ (movements (source), wine + ":2:" + c.out);
        EXPECT_EQ (losses(), wine + ":" + c.lost);
    }
}
