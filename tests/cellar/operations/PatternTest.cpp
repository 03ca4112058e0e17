/*
 * Checks the behaviour the editors share, using the cellar work editor as the example: how a
 * picked vessel fills the typing rows, when a posting writes a new typing, which treatments are
 * saved, and what Cancel still remembers. Each test prepares a vessel, opens the editor, picks the
 * vessel and then changes values, in that order, because the pick itself sets the typing. The
 * results are read from the editor, the database or the settings store.
 */
#include "OperationsFixture.h"

#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/treatments/sredstvo.h"
#include "data/settings/SettingsStore.h"
#include "partners/SortaButtonPropertyComponent.h"

namespace
{
    using EditorPattern = OperationsTest;
} // namespace

TEST_F (EditorPattern, thePickedVesselFillsTheTypingRowsAndOpensTypingOnlyForATypedVesselWithStock)
{
    struct Case
    {
        const char* name;
        bool typed, stock;
        bool open;
    };
    const Case cases[] = {
        {"typed with stock", true, true, true},
        {"typed but empty", true, false, false},
        {"untyped with stock", false, true, false},
    };

    for (const auto& c : cases)
    {
        // The stock is Merlot 2018 while the typing says 2019, and Rebula where there is a
        // variety, so the values checked below can only have come from the typing row.
        const int vessel = c.stock ? vesselWith (c.name, 1000, {{data.merlot, 2018, "100"}}) : data.addVessel (c.name);
        // An untyped typing row still carries a vintage and a quality.
        const int typing = data.addTyping (c.typed ? data.rebula : 1, 2019, 3);
        data.setTyping (vessel, typing);

        auto* editor = open<VinskoOpravilo>();
        ASSERT_NE (editor, nullptr);
        editor->setPosodaIDN (data.read (vessel), 1);

        EXPECT_EQ (editor->isTypingOpen(), c.open) << c.name;
        // Vintage and quality are filled in even where the section stays closed; only its opening
        // depends on variety and stock.
        EXPECT_EQ (editor->typingLetnik.toString(), "2019") << c.name;
        EXPECT_EQ ((int) editor->kvaliteta.getValue(), 3) << c.name;
        // Variety 1 marks an untyped row, and the editor shows it as no choice, id -1, both in its
        // own value and in the picker.
        EXPECT_EQ (editor->getSorta (1).id, c.typed ? data.rebula : -1) << c.name;
        EXPECT_EQ (editor->getTypingPicker()->getSorta().id, c.typed ? data.rebula : -1) << c.name;
        window->closeMW();
        pump();
    }
}

TEST_F (EditorPattern, theTypingDecisionKeepsAnUnchangedTypingAndRecordsEveryChange)
{
    enum class Form
    {
        sameTyping,
        otherVintage,
        otherQuality,
        closed
    };
    struct Case
    {
        const char* name;
        bool typed;
        Form form;
        // True when the vessel must keep its typing id and no typing row may be added.
        bool keepsId;
        int newVariety; // of the new typing row
    };
    const Case cases[] = {
        {"open, all equal", true, Form::sameTyping, true, 0},
        {"open, vintage changed", true, Form::otherVintage, false, 0},
        {"open, quality changed", true, Form::otherQuality, false, 0},
        {"closed, typed vessel", true, Form::closed, false, 1},
        {"closed, untyped vessel", false, Form::closed, true, 0},
    };

    for (const auto& c : cases)
    {
        const int vessel = vesselWith (c.name, 1000, {{data.rebula, 2020, "100"}});
        // An untyped vessel points at typing 1, so that is the id it must still have after the
        // posting.
        const int typing = c.typed ? type (vessel, data.rebula, 2020, 2) : 1;
        // Counted after type() has added its row, so that a changed typing shows as exactly one
        // more.
        const int typings = data.count ("tipizacija");

        auto* editor = open<VinskoOpravilo>();
        ASSERT_NE (editor, nullptr);
        editor->setPosodaIDN (data.read (vessel), 1);
        editor->ddv = 3;
        ASSERT_EQ (editor->isTypingOpen(), c.typed) << c.name;
        if (c.form == Form::otherVintage)
            editor->typingLetnik = "2021";
        if (c.form == Form::otherQuality)
            editor->kvaliteta = 3;
        // Closing the section of a typed vessel means removing its typing, which is recorded as a
        // new row. For the untyped vessel the section is closed already, so nothing changes.
        if (c.form == Form::closed)
            editor->getPanel().setSectionOpen (1, false);

        ASSERT_TRUE (pressOk()) << c.name << ": " << lastError();
        const int now = std::stoi (data.db.value ("SELECT tipizacija FROM posoda WHERE id=" + std::to_string (vessel)));
        if (c.keepsId)
        {
            EXPECT_EQ (now, typing) << c.name;
            EXPECT_EQ (data.count ("tipizacija"), typings) << c.name;
        }
        else
        {
            EXPECT_NE (now, typing) << c.name;
            EXPECT_EQ (data.count ("tipizacija"), typings + 1) << c.name;
            const auto row =
                data.text ("SELECT sorta, letnik, kvaliteta, posoda FROM tipizacija WHERE id=" + std::to_string (now));
            // Columns are joined by colons. A removed typing gives variety 1, vintage 0 and
            // quality 2; a changed vintage gives Rebula with 2021 and quality 2; a changed quality
            // gives Rebula with 2020 and quality 3.
            const std::string expected = c.newVariety == 1 ? "1:0:2:" + std::to_string (vessel)
                                         : c.form == Form::otherVintage
                                             ? std::to_string (data.rebula) + ":2021:2:" + std::to_string (vessel)
                                             : std::to_string (data.rebula) + ":2020:3:" + std::to_string (vessel);
            EXPECT_EQ (row, expected) << c.name;
        }
    }
}

TEST_F (EditorPattern, aKindWithAnAgentIsSavedEvenWithoutQuantityAndAQuantityWithoutAgentIsNot)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "100"}});
    const int agent = addAgent ("Sladkor");

    auto* editor = open<VinskoOpravilo>();
    ASSERT_NE (editor, nullptr);
    editor->setPosodaIDN (data.read (vessel), 1);
    editor->ddv = 3;

    sredstvo chosen;
    chosen.id = agent;
    editor->setSredstvoIDN (chosen, 1);      // sladkanje, its quantity left empty
    editor->getTreatment (2).kolicina = "5"; // ciscenje, with no agent

    ASSERT_TRUE (pressOk()) << lastError();
    const auto glavna = data.db.value ("SELECT MAX(id) FROM glavna");
    // The agent alone is enough for a row, and its volume is the 100 l held by the vessel, not the
    // quantity that was left empty.
    EXPECT_EQ (data.text ("SELECT sredstvo, volumen FROM sladkanje WHERE glavna=" + glavna),
               std::to_string (agent) + ":100");
    EXPECT_EQ (data.count ("ciscenje"), 0);
}

TEST_F (EditorPattern, cancelStoresNoPriceOrVatButTheUnitsAreRemembered)
{
    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "100"}});
    auto* editor = open<VinskoOpravilo>();
    ASSERT_NE (editor, nullptr);
    editor->setPosodaIDN (data.read (vessel), 1);
    editor->ddv = 3;
    editor->cena = "4,20";
    // SetUp removed both unit settings, so the 7 and 5 found after Cancel must come from this
    // editor.
    editor->getTreatment (1).e_kolicina = 7;
    editor->analysis.unit[analiza::gostota] = 5;

    // Command 0 is Cancel; pump then lets the window go, so that isOpen sees the result.
    press (0);
    pump();

    EXPECT_FALSE (isOpen());
    auto& settings = SettingsStore::current();
    EXPECT_FALSE (settings.containsKey (PlanSettingKeys::odprtoAddArtikelCenaizdelka));
    EXPECT_FALSE (settings.containsKey (PlanSettingKeys::odprtoAddArtikelDdvizdelka));
    EXPECT_EQ (settings.getIntValue (SettingKey::composed ("sladkanje", "e_kolicina")), 7);
    EXPECT_EQ (settings.getIntValue (SettingKey::composed ("analiza", "e_gostota")), 5);
    EXPECT_EQ (data.count ("glavna WHERE opravilo=30"), 0);
    // The loop below would pass on an empty list, so at least one report is required first. Each
    // must carry 0, the exit value of Cancel, and not the 1 of OK.
    ASSERT_FALSE (opener.reports.empty());
    for (int exitValue : opener.reports)
        EXPECT_EQ (exitValue, 0);
}
