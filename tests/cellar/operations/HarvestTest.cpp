/*
 * Drives the harvest form end to end: it fills the form, presses OK and checks the dialogs, the
 * last error and the stored rows. Most tests start from one helper that sets vessel, variety,
 * plot, vintage, grapes and juice, then change a value to reach the rule under test. Refusal tests
 * compare a snapshot or row counts from before and after OK, so a partly written posting would
 * show. Several tests press OK again on the same form after a refusal, which relies on the form
 * staying open with its values.
 */
#include "OperationsFixture.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "tests/cellar/plan/SliderTyping.h"

#include "cellar/operations/Trgatev.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/TestCellar.h"

namespace
{
    using Harvest = OperationsTest;

    // Only the id is set; the other fields keep their defaults, so a test that uses this pick can
    // depend on the id alone.
    sorta variety (int id)
    {
        sorta s;
        s.id = id;
        return s;
    }

    parcela plot (int id)
    {
        parcela p;
        p.id = id;
        p.ime = "Breg";
        return p;
    }

    // Searches the component tree depth first, because the row may sit several levels below the
    // form. Both the type and the translated name must match, so other text rows are passed over.
    // Returns null when no such row exists, which callers must check before typing into it.
    juce::TextPropertyComponent* grapesRowOf (juce::Component& form)
    {
        for (auto* child : form.getChildren())
        {
            if (auto* row = dynamic_cast<juce::TextPropertyComponent*> (child);
                row != nullptr && row->getName() == juce::translate ("Quantity grapes"))
                return row;
            if (auto* found = grapesRowOf (*child))
                return found;
        }
        return nullptr;
    }
} // namespace

class HarvestForm : public Harvest
{
protected:
    /** The editor with a vessel, variety, plot, vintage, grapes and juice filled in. */
    Trgatev* fill (int vessel, int sorta, int parcela, int letnik, double juice, const juce::String& grapes = "500")
    {
        auto* editor = open<Trgatev>();
        if (editor == nullptr)
            return nullptr;
        editor->setPosodaIDN (data.read (vessel), 1);
        editor->getVarietyPicker()->setIDN (variety (sorta));
        editor->getPlotPicker()->setIDN (plot (parcela));
        editor->letnikValue = letnik;
        // Lets the changes from the picks and the vintage be handled before the grapes, juice and
        // VAT are set, so that late handling cannot act on those later values.
        pump();
        // The grapes are passed as text, not as a number, so a test can also give a decimal comma,
        // as in "1234,567".
        editor->grozdje = grapes;
        editor->most = juice;
        editor->ddv = 3;
        return editor;
    }
};

TEST_F (HarvestForm, theVintageTakesOneTo2499AndOtherwiseWarnsAndPutsTheLastOneBack)
{
    // The bracket is closed right after the form opens, so the default vintage is checked against
    // the year at opening, not at some later point in the test.
    ClockBracket opening;
    auto* editor = open<Trgatev>();
    opening.close();
    ASSERT_NE (editor, nullptr);
    const int thisYear = editor->getLetnik();
    EXPECT_TRUE (opening.shows (juce::String (thisYear), "%Y"));

    struct Case
    {
        const char* typed;
        bool warns;
        int kept;
    };
    // The rows run in order on one form and depend on each other. The first four are refused and
    // fall back to this year; "1" is accepted, so the next "abc" falls back to 1; "2499" is
    // accepted, so the last "2500" falls back to 2499. Reordering rows changes the expected kept
    // values.
    const Case cases[] = {
        {"0", true, thisYear}, {"2500", true, thisYear}, {"-1", true, thisYear}, {"abc", true, thisYear},
        {"1", false, 1},       {"abc", true, 1},         {"2499", false, 2499},  {"2500", true, 2499},
    };

    for (const auto& c : cases)
    {
        const auto before = dialogs.getShown().size();
        editor->letnikValue = c.typed;
        pump();
        // The count is compared first, so a warning left from an earlier row is not taken for a
        // new one and back() is never called on an empty list.
        const bool warned =
            dialogs.getShown().size() > before
            && dialogs.getShown().back().text == juce::translate ("Vrednost za letnik naj bo med 0 in 2500")
            && dialogs.getShown().back().title == juce::translate ("Opozorilo");
        EXPECT_EQ (warned, c.warns) << c.typed;
        EXPECT_EQ (editor->getLetnik(), c.kept) << c.typed;
        EXPECT_EQ (editor->letnikValue.toString(), juce::String (c.kept)) << c.typed;
    }
}

TEST_F (HarvestForm, aKnownPlotVarietyAndVintageReusesItsWineAndAnyOtherCreatesOne)
{
    // The wine's id is kept as text because it is compared below with the start of a "wine:volume"
    // row.
    const auto known =
        std::to_string (TestCellar::Wine (data.db).parcela (3).sorta (data.rebula).letnik (2024).insert());

    struct Case
    {
        int parcela, sorta, letnik;
        bool reuses;
    };
    // The first row matches the known wine. The other two differ from it in one part only, the
    // plot (4) and then the vintage (2023), so each part is shown to matter by itself.
    const Case cases[] = {
        {3, data.rebula, 2024, true},
        {4, data.rebula, 2024, false},
        {3, data.rebula, 2023, false},
    };

    for (const auto& c : cases)
    {
        // A new vessel for each row means its stock query returns just this harvest, for example
        // "7:100" for wine 7 with 100 l.
        const int vessel = data.addVessel ("Sod " + std::to_string (c.parcela) + std::to_string (c.letnik));
        const int wines = data.count ("vino");
        ASSERT_NE (fill (vessel, c.sorta, c.parcela, c.letnik, 100), nullptr);
        ASSERT_TRUE (pressOk()) << lastError();

        const auto stock = data.text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (vessel));
        if (c.reuses)
        {
            EXPECT_EQ (stock, known + ":100");
            EXPECT_EQ (data.count ("vino"), wines);
        }
        else
        {
            EXPECT_EQ (data.count ("vino"), wines + 1) << c.parcela << " " << c.letnik;
            // The part of the stock text before the colon is the wine's id, which leads to the
            // newly created wine's own plot, variety and vintage.
            EXPECT_EQ (
                data.text ("SELECT parcela, sorta, letnik FROM vino WHERE id=" + stock.substr (0, stock.find (':'))),
                std::to_string (c.parcela) + ":" + std::to_string (c.sorta) + ":" + std::to_string (c.letnik));
        }
        const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
        EXPECT_EQ (data.text ("SELECT opravilo FROM glavna WHERE id=" + glavna), "1");
        // Here volumen holds the mass of the grapes, the 500 that fill sets by default, and not
        // the 100 l of juice that went into stock.
        EXPECT_EQ (data.text ("SELECT vino, volumen, active FROM trgatev WHERE glavna=" + glavna),
                   stock.substr (0, stock.find (':')) + ":500:1");
    }
}

TEST_F (HarvestForm, juiceUpToTheFreeSpaceIsTakenAndAHundredthMoreIsRefused)
{
    // A capacity of 500 l with 200 l held leaves 300 l, so 300.01 is the smallest excess in
    // hundredths and 300 fills the vessel exactly.
    const int vessel = vesselWith ("Sod", 500, {{data.rebula, 2024, "200"}});
    auto* editor = fill (vessel, data.rebula, 3, 2024, 300.01);
    ASSERT_NE (editor, nullptr);

    const auto before = snapshot();
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Volumen pretoka je vecji od placa"));
    EXPECT_EQ (snapshot(), before);

    editor->most = 300.0;
    ASSERT_TRUE (pressOk()) << lastError();
    // Summing makes the check independent of whether the old 200 l and the new 300 l share a stock
    // row.
    EXPECT_EQ (data.db.value ("SELECT SUM(volumen) FROM zaloga WHERE posoda=" + std::to_string (vessel)), "500");
}

TEST_F (HarvestForm, anotherVarietyInTheVesselMustBeTypedAndThenItsArticlesAreDeactivated)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.merlot, 2023, "200"}});
    // Both articles are linked to the vessel and differ in tip, so the test can show that only the
    // one with tip 4 is switched off.
    data.db.exec ("INSERT INTO artikel (ime, link, tip, active) VALUES ('Merlot', " + std::to_string (vessel)
                  + ", 4, 1), ('Drugo', " + std::to_string (vessel) + ", 3, 1)");

    auto* editor = fill (vessel, data.rebula, 3, 2024, 100);
    ASSERT_NE (editor, nullptr);
    ASSERT_FALSE (editor->isTypingOpen());
    const auto before = snapshot();
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Tipizacija ni izbrana"));
    EXPECT_EQ (snapshot(), before);

    // The typing section starts closed, as asserted above, and the first OK is refused in that
    // state. It is opened before its variety and vintage are filled in.
    editor->getPanel().setSectionOpen (2, true);
    editor->getTypingPicker()->setIDN (variety (data.rebula));
    editor->typingLetnik = "2024";
    ASSERT_TRUE (pressOk()) << lastError();

    EXPECT_EQ (
        data.text ("SELECT tip, active FROM artikel WHERE id > 1 AND link=" + std::to_string (vessel) + " ORDER BY id"),
        "4:0 3:1");
    EXPECT_EQ (data.text ("SELECT t.sorta, t.letnik FROM posoda p JOIN tipizacija t ON t.id=p.tipizacija WHERE p.id="
                          + std::to_string (vessel)),
               std::to_string (data.rebula) + ":2024");
}

TEST_F (HarvestForm, theSameVarietyNeedsNoTypingAndLeavesTheArticlesActive)
{
    // The held wine is of 2023 and the harvest of 2024, so a different vintage of the same variety
    // is shown not to require typing.
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
    data.db.exec ("INSERT INTO artikel (ime, link, tip, active) VALUES ('Rebula', " + std::to_string (vessel)
                  + ", 4, 1)");
    ASSERT_NE (fill (vessel, data.rebula, 3, 2024, 100), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();
    EXPECT_EQ (data.text ("SELECT active FROM artikel WHERE id > 1 AND link=" + std::to_string (vessel)), "1");
}

TEST_F (HarvestForm, theGrapesAreStoredCutToHundredths)
{
    const int vessel = data.addVessel ("Sod");
    ASSERT_NE (fill (vessel, data.rebula, 3, 2024, 100, "1234,567"), nullptr);
    ASSERT_TRUE (pressOk()) << lastError();
    // Rounding would give 1234.57; the expected 1234.56 shows that the third decimal is dropped.
    EXPECT_EQ (data.db.value ("SELECT volumen FROM trgatev"), "1234.56");
}

TEST_F (HarvestForm, grapesTypedAsSomethingElseThanANumberAreRefusedAndTheLastMassKept)
{
    const int vessel = data.addVessel ("Sod");
    auto* editor = fill (vessel, data.rebula, 3, 2024, 100, "500");
    ASSERT_NE (editor, nullptr);
    auto* row = grapesRowOf (*editor);
    ASSERT_NE (row, nullptr);

    // The OK that ended the text stops at its refusal; the next one posts
    // what the row kept.
    row->setText ("5OO");
    EXPECT_EQ (editor->grozdje.toString(), "500");
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (data.db.value ("SELECT COUNT(*) FROM trgatev"), "0");
    pump();
    // Exactly one message is expected, so the refused OK must not repeat the warning for the same
    // text.
    EXPECT_EQ (dialogs.countShownContaining (juce::translate ("Quantity grapes") + ": " + TRANS ("ni stevilo")), 1);
    ASSERT_TRUE (pressOk()) << lastError();
    EXPECT_EQ (data.db.value ("SELECT volumen FROM trgatev"), "500");
}

TEST_F (HarvestForm, aVesselChangedElsewhereIsRefusedWithNothingWrittenAndShownAnew)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
    auto* editor = fill (vessel, data.rebula, 3, 2024, 100);
    ASSERT_NE (editor, nullptr);

    // Another workstation adds wine after the pick.
    data.setStock (vessel, data.addWine (data.rebula, 2022), "50");
    // Taken after the other workstation's change, so the comparison detects only what the refused
    // OK might write.
    const auto before = snapshot();
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
    EXPECT_EQ (snapshot(), before);
    // The slot now shows the fresh total, 200 l from before plus the 50 l added elsewhere.
    EXPECT_DOUBLE_EQ (editor->getPosoda (1).zaloga, 250.0);
    EXPECT_TRUE (editor->stanje.toString().contains ("250")) << editor->stanje.toString();
}

TEST_F (HarvestForm, theFormChecksComeInTheirOrder)
{
    const int vessel = data.addVessel ("Sod");
    const int journal = data.count ("glavna");
    auto* editor = open<Trgatev>();
    ASSERT_NE (editor, nullptr);

    // The fields are filled in one at a time. Each new message proves that the check before it now
    // passes, so the sequence of expectations fixes the order of the checks.
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Posoda ni izbrana"));
    editor->setPosodaIDN (data.read (vessel), 1);
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Sorta ni izbrana"));
    editor->getVarietyPicker()->setIDN (variety (data.rebula));
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Parcela ni izbrana"));
    editor->getPlotPicker()->setIDN (plot (3));
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Volumen pretoka ni dolocen"));
    editor->most = 10.0;
    editor->grozdje = "0";
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Masa grozdja ni dolocena"));
    editor->grozdje = "20";
    editor->cena = "-0,01";
    EXPECT_FALSE (pressOk());
    EXPECT_EQ (lastError(), juce::translate ("Cena artikla ni podana!"));
    // One count after all the refusals is enough to show that none of them left a journal row.
    EXPECT_EQ (data.count ("glavna"), journal);

    // Without a VAT rate the harvest still goes in, and the default is kept.
    editor->cena = "0,70";
    editor->ddv = 0;
    ASSERT_TRUE (pressOk()) << lastError();
    // A rate of 0 is stored on the vessel as NULL, while the price typed with a comma is stored as
    // 0.7.
    EXPECT_EQ (data.text ("SELECT cena, ddv FROM posoda WHERE id=" + std::to_string (vessel)), "0.7:NULL");
    EXPECT_FALSE (SettingsStore::current().containsKey (PlanSettingKeys::odprtoAddArtikelDdvizdelka));
    EXPECT_DOUBLE_EQ (SettingsStore::current().getDoubleValue (PlanSettingKeys::trgatevCenamosta), 0.7);
}

// The juice typed into the slider's box is the juice booked, to the hundredth
// (from 5 l up the slider took whole litres: 523.40 l was booked as 523), up to
// the last hundredth of the vessel's free space.
TEST_F (HarvestForm, theTypedJuiceIsBookedToTheHundredthUpToTheFreeSpace)
{
    struct Case
    {
        double capacity;
        const char* held; ///< stock already in the vessel, or none
        const char* typed;
        const char* booked;
    };
    // The rows mix decimal commas and points. Those with stock fill the vessel exactly: 876.73 +
    // 123.27 and 999.99 + 0.01 both make 1000 l.
    const Case cases[] = {
        {1000, nullptr, "523,40", "523.4"},       {1000, nullptr, "1000", "1000"}, {1000, "876.73", "123,27", "123.27"},
        {20000, nullptr, "19999.99", "19999.99"}, {1000, nullptr, "4,99", "4.99"}, {1000, "999.99", "0,01", "0.01"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("typed ") + c.typed);
        const int vessel = c.held != nullptr ? vesselWith ("Sod", c.capacity, {{data.rebula, 2024, c.held}})
                                             : data.addVessel ("Sod", c.capacity);
        // The juice starts at 0, so the booked amount can come only from the text typed into the
        // slider's box.
        auto* editor = fill (vessel, data.rebula, 3, 2024, 0);
        ASSERT_NE (editor, nullptr);
        const auto boxes = dialogs.getShown().size();
        ASSERT_TRUE (typeIntoSlider (editor->getJuiceSlider()->getSlider(), c.typed));
        pump();
        // Typing must not raise a dialog; an amount the form objected to would be caught here,
        // before OK is pressed.
        ASSERT_EQ (dialogs.getShown().size(), boxes) << dialogs.getShown().back().text;
        ASSERT_TRUE (pressOk()) << lastError();
        // Each row posts its own harvest, so the query is limited to the newest journal entry and,
        // with smer=1, to the movement into the vessel.
        EXPECT_EQ (data.db.value ("SELECT volumen FROM pretok WHERE glavna=(SELECT MAX(id) FROM glavna) AND smer=1"),
                   c.booked);
    }
}
