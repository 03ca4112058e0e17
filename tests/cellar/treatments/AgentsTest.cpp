/*
 * Tests the agents used in treatments: their display text, the owner's slots, the lists by kind,
 * and the forms that add, edit and delete them. An agent's tip is a set of bits, where the form's
 * type box n stands for 1 << n and a kind's list shows the agents holding that kind's bit. The
 * tests work through windows and forms as a user would, then read the table to see what was
 * stored.
 */
#include "AgentsFixture.h"

#include "cellar/treatments/EditSredstvo.h"
#include "cellar/treatments/PregledBazeSredstvo.h"
#include "cellar/treatments/SredstvoValButton.h"
#include "cellar/treatments/TreatmentKind.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    sredstvo agentOf (int id, const char* oznaka, const char* opis)
    {
        sredstvo agent;
        agent.id = id;
        agent.oznaka = juce::String::fromUTF8 (oznaka);
        agent.opis = juce::String::fromUTF8 (opis);
        return agent;
    }

    /** The form's type box n, found by its caption. */
    MostrelBooleanPropertyComponent* box (AddSredstvo& form, int n)
    {
        // The captions are the keys tipsredstvo0, tipsredstvo1 and so on, and the lookup goes by
        // that key.
        const auto key = "tipsredstvo" + juce::String (n);
        return rowCaptioned<MostrelBooleanPropertyComponent> (form, key.toRawUTF8());
    }

    /** The numbers of the form's ticked type boxes. */
    juce::Array<int> tickedBoxes (AddSredstvo& form)
    {
        juce::Array<int> ticked;
        // A number without a box on the form is passed over, so the result names only boxes that
        // exist and are ticked.
        for (int n = 0; n < 10; ++n)
            if (auto* row = box (form, n); row != nullptr && row->getState())
                ticked.add (n);
        return ticked;
    }

    MostrelTextPropertyComponent* labelRow (AddSredstvo& form)
    {
        return rowCaptioned<MostrelTextPropertyComponent> (form, "sredstvo_oznaka");
    }

    MostrelTextPropertyComponent* descriptionRow (AddSredstvo& form)
    {
        return rowCaptioned<MostrelTextPropertyComponent> (form, "sredstvo_opis");
    }
} // namespace

using Agents = AgentsTest;

TEST_F (Agents, theDisplayTextShowsAShortDescriptionWholeAndCutsALongOne)
{
    struct Case
    {
        sredstvo agent;
        const char* text;
    };
    // Thirteen characters are the longest description shown whole. With fourteen, the first ten
    // remain and three dots follow. The accented cases have the same lengths in characters but
    // more bytes in UTF-8, so counting bytes would cut them too early. An id of 0 or below gives
    // an empty text, even with a label.
    const Case cases[] = {
        {agentOf (3, "Bentonit", "1234567890123"), "Bentonit(1234567890123)"},
        {agentOf (3, "Bentonit", "12345678901234"), "Bentonit(1234567890...)"},
        {agentOf (3, "Bentonit", "čćžšđČĆŽŠĐ123"), "Bentonit(čćžšđČĆŽŠĐ123)"},
        {agentOf (3, "Bentonit", "čćžšđČĆŽŠĐ1234"), "Bentonit(čćžšđČĆŽŠĐ...)"},
        {agentOf (3, "Bentonit", ""), "Bentonit"},
        {agentOf (0, "Bentonit", "opis"), ""},
        {agentOf (-1, "Bentonit", "opis"), ""},
    };
    for (auto& c : cases)
        EXPECT_EQ (c.agent.getText(), juce::String::fromUTF8 (c.text)) << c.agent.opis << " id " << c.agent.id;
}

TEST_F (Agents, slotsOutsideTheOwnersNineChangeNothing)
{
    AgentOwner owner;
    // Slot 9 is the last valid one. Filling it first shows that a refused slot neither overwrites
    // it nor spills into a neighbour.
    owner.setSredstvoIDN (agentOf (4, "Kvas", ""), 9);
    for (int slot : {0, 10, -1})
    {
        owner.setSredstvoIDN (agentOf (7, "Tuj", ""), slot);
        EXPECT_EQ (owner.getSredstvo (slot).id, -1) << "slot " << slot;
        EXPECT_TRUE (log.contains ("ERROR which is wrong")) << "slot " << slot;
    }
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ (owner.getSredstvo (slot).id, slot == 9 ? 4 : -1) << "slot " << slot;
}

TEST_F (Agents, anAgentIsListedForEveryKindWhoseBitItHasAndNoOther)
{
    // The tip 5 is 1 + 4, so this agent belongs in exactly the lists of bits 1 and 4.
    const int both = addAgent ("Saharoza", "", 5);
    // This one has the ten lowest bits set but is not active, so it would turn up in the lists if
    // they looked at the bits alone.
    addAgent ("Izbrisan", "", 1023, 0);
    for (auto* kind : TreatmentKind::all())
    {
        PregledBazeSredstvo list (kind->bit, 0);
        const bool listed = rowWithId (list, both) >= 0;
        EXPECT_EQ (listed, kind->bit == 1 || kind->bit == 4) << kind->name;
        EXPECT_EQ (list.getNumRows(), listed ? 1 : 0) << kind->name << ": a deleted agent is never listed";
    }
}

TEST_F (Agents, aNewAgentFromAListStartsWithTheListsBoxAndTheSelectedRow)
{
    // The agent holds the bits 16 and 2, that is boxes 4 and 1. The new form must tick box 4
    // alone, which shows that the selected row lends its texts but not its types.
    const int agent = addAgent ("Metabisulfit", "za zascito", 16 | 2);
    const auto* zascita = TreatmentKind::find ("zascita");
    ASSERT_NE (zascita, nullptr);

    for (bool withSelection : {false, true})
    {
        auto* window = MostrelWindow::launchNormal ("sredstvo", std::make_unique<PregledBazeSredstvo> (zascita->bit, 1),
                                                    &parent, nullptr);
        auto* list = screenOf<PregledBazeSredstvo> (window);
        ASSERT_NE (list, nullptr);
        // The list has to be settled before a row in it can be clicked.
        settle();
        if (withSelection)
            clickRow (*list, rowWithId (*list, agent));

        ASSERT_TRUE (list->insertAction());
        auto* form = screenOf<AddSredstvo> (list->getNewAgentWindow());
        ASSERT_NE (form, nullptr);
        EXPECT_EQ (tickedBoxes (*form), juce::Array<int> ({4})) << "with selection " << withSelection;
        for (int n : {4, 5})
        {
            auto* toggle = rowsOf<juce::ToggleButton> (*box (*form, n)).getFirst();
            ASSERT_NE (toggle, nullptr);
            EXPECT_EQ (toggle->getButtonText(), TRANS (n == 4 ? "ON" : "OFF")) << "a switch reads as it is set";
        }
        EXPECT_EQ (labelRow (*form)->getText(), withSelection ? "Metabisulfit" : "");
        EXPECT_EQ (descriptionRow (*form)->getText(), withSelection ? "za zascito" : "");
        // The window is closed and its messages are handled here, so the second round starts with
        // a list of its own.
        window->closeMW();
        pump();
    }
}

TEST_F (Agents, anAgentAddedInAPickersEditingWindowIsChosenAtOnce)
{
    const auto* zascita = TreatmentKind::find ("zascita");
    AgentOwner owner;
    juce::Value shown;
    SredstvoValButton picker (zascita->bit, shown, "zascita", &owner, zascita->slot);

    picker.launchSelect();
    // Command 3 switches the picker to editing. The window is then read again from childWindow,
    // not kept from before the click.
    click (picker.childWindow.get(), 3);
    auto* list = screenOf<PregledBazeSredstvo> (picker.childWindow.get());
    ASSERT_NE (list, nullptr) << "Editing opens the editing list";
    ASSERT_TRUE (list->isEditing());

    // Command 6 opens the form for a new agent, and command 1 on that form saves it. The saved
    // agent travels back through the list to the picker, which puts it in the owner's slot and in
    // the shown value.
    click (picker.childWindow.get(), 6);
    auto* formWindow = list->getNewAgentWindow();
    auto* form = screenOf<AddSredstvo> (formWindow);
    ASSERT_NE (form, nullptr);
    typeInto (labelRow (*form), "  Tanin  ");
    typeInto (descriptionRow (*form), "hrastov");
    click (formWindow, 1);

    const auto chosen = owner.getSredstvo (zascita->slot);
    EXPECT_GT (chosen.id, 0);
    EXPECT_EQ (chosen.oznaka, "Tanin") << "stored trimmed";
    EXPECT_EQ (shown.toString(), "Tanin(hrastov)");
    EXPECT_EQ (picker.getChosen().id, chosen.id);
    EXPECT_EQ (picker.childWindow.get(), nullptr) << "the editing window closes with the choice";
    // The tip is 16, the bit of the list the form was opened from, although no box was touched.
    EXPECT_EQ (db.value ("SELECT CONCAT(oznaka,'|',opis,'|',tip,'|',active) FROM sredstvo WHERE id="
                         + std::to_string (chosen.id)),
               "Tanin|hrastov|16|1");
    // The choice lands in the picker's own slot; the others still hold no agent.
    for (int slot = 1; slot <= 9; ++slot)
    {
        if (slot != zascita->slot)
        {
            EXPECT_EQ (owner.getSredstvo (slot).id, -1) << "slot " << slot;
        }
    }
    // Messages still waiting are handled while the picker and its owner exist, as both go at the
    // end of the test.
    pump();
}

TEST_F (Agents, aLabelOfBlanksIsRefusedAndTheLabelTakesAtMostWhatTheTableHolds)
{
    AddSredstvo form (nullptr, 1, nullptr);
    // Of the 101 characters typed, the row keeps 100.
    EXPECT_EQ (typeInto (labelRow (form), juce::String::repeatedString ("x", 101)).length(), 100);

    typeInto (labelRow (form), "   ");
    EXPECT_FALSE (form.save());
    EXPECT_EQ (form.getErrorMessage(), TRANS ("sredstvo_oznaka_nipodana"));

    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", addAgent ("Kvas", "", 4));
    row.setAttribute ("oznaka", "Kvas");
    // The same rule is tried on an existing agent, whose label was valid before the blanks were
    // typed.
    EditSredstvo edit (&row, 4, nullptr);
    typeInto (labelRow (edit), "  ");
    EXPECT_FALSE (edit.save());
    // Neither the new form nor the edit may leave a blank label in the table.
    EXPECT_EQ (count ("sredstvo WHERE TRIM(oznaka)=''"), 0);
}

TEST_F (Agents, anEditWritesTheTypedTextsOverTheEditedAgentOnly)
{
    const int kept = addAgent ("Kvas A", "prvi", 4);
    // The edited agent starts out of use, so that the save can be seen to bring it back.
    const int edited = addAgent ("Kvas B", "drugi", 4, 0);

    juce::XmlElement row ("ITEM");
    // An id read from a text value: only its number reaches the statement.
    row.setAttribute ("id", juce::String (edited) + " OR 1=1");
    row.setAttribute ("oznaka", "Kvas B");
    row.setAttribute ("opis", "drugi");
    EditSredstvo form (&row, 4, nullptr);
    // Box 2 is the agent's tip of 4, as 1 << 2 is 4.
    EXPECT_EQ (tickedBoxes (form), juce::Array<int> ({2}));
    typeInto (labelRow (form), "  Kvas 'B' \\ ");
    typeInto (descriptionRow (form), " nov ");
    // Box 8 adds 256 to the 4 already there, which gives the 260 expected below.
    box (form, 8)->setState (true);
    ASSERT_TRUE (form.save()) << form.getErrorMessage();

    // Both agents are read back in the order of their ids, so row 0 is the one that must not
    // change and row 1 the edited one.
    const auto rows = db.rows ("SELECT id,oznaka,opis,tip,active FROM sredstvo WHERE id IN (" + std::to_string (kept)
                               + "," + std::to_string (edited) + ") ORDER BY id");
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (*rows[0][1], "Kvas A");
    // A new agent's label is trimmed, but an edited one keeps its outer blanks. The quote and the
    // backslash must also come through the statement unchanged.
    EXPECT_EQ (*rows[1][1], "  Kvas 'B' \\ ") << "taken as typed";
    EXPECT_EQ (*rows[1][2], " nov ");
    EXPECT_EQ (*rows[1][3], "260");
    EXPECT_EQ (*rows[1][4], "1") << "an edit puts the agent back in use";
}

TEST_F (Agents, aDeletedAgentLeavesEveryListWhileItsTreatmentsKeepIt)
{
    // 1023 sets the bits 1 to 512, so the agent starts out in the list of each kind.
    const int agent = addAgent ("Vse", "", 1023);
    const auto* maceracija = TreatmentKind::find ("maceracija");
    TreatmentKind::Values values;
    // The treatment is saved while the agent is still in use, so there is a reference that could
    // be lost by the deletion.
    const auto treatment = maceracija->saveFromValues (values, agent, 100.0, addJournalRow());
    ASSERT_GT (treatment.id, 0);

    {
        auto* window =
            MostrelWindow::launchNormal ("sredstvo", std::make_unique<PregledBazeSredstvo> (1, 1), &parent, nullptr);
        auto& list = *screenOf<PregledBazeSredstvo> (window);
        settle();
        EXPECT_FALSE (list.deleteAction()) << "nothing selected";
        EXPECT_EQ (list.getErrorMessage(), TRANS ("ni izbrane sredstvo"));

        clickRow (list, rowWithId (list, agent));
        ASSERT_EQ (list.getTable().getNumSelectedRows(), 1);
        // Answer 0 is No and answer 1 is Yes. Each is set just before the deletion that asks for
        // it.
        dialogs.thenAnswer (0);
        EXPECT_FALSE (list.deleteAction()) << "answered No";
        EXPECT_EQ (db.value ("SELECT active FROM sredstvo WHERE id=" + std::to_string (agent)), "1");

        ASSERT_EQ (list.getTable().getNumSelectedRows(), 1) << "No keeps the selection";
        dialogs.thenAnswer (1);
        EXPECT_TRUE (list.deleteAction()) << list.getErrorMessage() << " " << list.getLastError();
        EXPECT_EQ (dialogs.getUnexpected(), 0);
        window->closeMW();
        pump();
    }
    // Deleting only sets active to 0. The row remains, which lets older treatments go on pointing
    // at it.
    EXPECT_EQ (db.value ("SELECT active FROM sredstvo WHERE id=" + std::to_string (agent)), "0");
    for (auto* kind : TreatmentKind::all())
    {
        PregledBazeSredstvo list (kind->bit, 0);
        EXPECT_EQ (rowWithId (list, agent), -1) << kind->name;
    }
    EXPECT_EQ (db.value ("SELECT sredstvo FROM maceracija WHERE id=" + std::to_string (treatment.id)),
               std::to_string (agent));
}
