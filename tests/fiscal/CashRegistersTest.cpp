/*
 * Drives the register list and its form by simulated selection, typing and button presses, then
 * reads the blagajna table back to see what was stored. openList() starts the row's editing
 * window, pressOnList() selects and sends a command on top of it, and the form that the command
 * opens is found through the list's childWindow. registers() flattens the table into one string,
 * so a case states its whole expected outcome as text. Tests that store in a loop close the
 * windows and take a fresh database for each case; dialog answers are queued in ScriptedDialogs
 * before the press that asks for them.
 */
#include "ListsFixture.h"

#include "data/settings/SettingsStore.h"
#include "fiscal/AddBlagajna.h"
#include "fiscal/BlagajnaButtonPropertyComponent.h"
#include "fiscal/PoslovniprostorButtonPropertyComponent.h"
#include "fiscal/PregledBazeBlagajna.h"
#include "fiscal/PregledBazeProstor.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/support/PostingRollback.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // Null for a missing window as well as for one that shows another form, so one ASSERT_NE at
    // the caller covers both.
    AddBlagajna* registerFormOf (MWindow* window)
    {
        return window != nullptr ? dynamic_cast<AddBlagajna*> (window->getWindowAction()) : nullptr;
    }
} // namespace

/** The register list opened for editing from the settings page's register row. */
class CashRegisters : public FiscalListsTest
{
protected:
    void TearDown() override
    {
        // Members are destroyed only after TearDown returns; without this the picker would outlive
        // the base class's teardown.
        picker.reset();
        FiscalListsTest::TearDown();
    }

    PregledBazeBlagajna* openList()
    {
        // Dropped before the new one is made: a plain assignment would build the second picker
        // while the first still exists.
        picker.reset();
        pump();
        picker = std::make_unique<BlagajnaButtonPropertyComponent> (nullptr);
        picker->launchEdit();
        pump (60);
        return dynamic_cast<PregledBazeBlagajna*> (listOf (picker->childWindow.get()));
    }

    MostrelWindow* listWindow() { return dynamic_cast<MostrelWindow*> (picker->childWindow.get()); }

    /** Opens the list, selects the register of that label (none when null) and
        presses the command; the list, or null when a step failed. */
    PregledBazeBlagajna* pressOnList (const char* selected, int command)
    {
        // A missing row or button records its own failure here, while a list that did not open
        // only gives null, so callers must assert on the result. The last pump lets the command
        // take effect before they read the list's childWindow.
        auto* list = openList();
        if (list == nullptr)
            return nullptr;
        if (selected != nullptr && !selectWhere (*list, "oznaka", selected))
        {
            ADD_FAILURE() << "no register " << selected << " in the list";
            return nullptr;
        }
        if (!press (listWindow(), command))
        {
            ADD_FAILURE() << "the list has no button of command " << command;
            return nullptr;
        }
        pump();
        return list;
    }

    /** Every register as "label:premises:description:active", by id. */
    std::string registers()
    {
        // CONCAT_WS skips NULL but keeps empty strings, so "B2:12::1" proves an empty description;
        // a NULL one would read "B2:12:1". Ordering by id puts a register just added at the end.
        return db->value ("SELECT GROUP_CONCAT(CONCAT_WS(':',oznaka,prostor,opis,active) ORDER BY id SEPARATOR ' ') "
                          "FROM blagajna");
    }

    std::unique_ptr<BlagajnaButtonPropertyComponent> picker;
};

TEST_F (CashRegisters, aLabelIsUniqueWithinItsPremisesOverAllItsRegisters)
{
    // B1 and the deleted OLD belong to premises 10, B2 to premises 12. A new B2 in premises 10 is
    // therefore free, while OLD is taken although its active is 0.
    constexpr const char* base = "B1:10:pri vhodu:1 B2:12::1 OLD:10::0";
    struct Case
    {
        const char* what;
        const char* selected; // label, nullptr: none
        int command;
        const char* label; // typed, nullptr: as opened
        const char* error; // key shown, nullptr: saved
        std::string after;
        // Last and defaulted, so that only the case without premises has to spell it out, as 0.
        int premisesSetting = 10;
    };
    // Command 3 edits the selected register. Command 6 copies the selected one, description
    // included, or starts an empty form when none is selected. An unchanged copy of B1 collides
    // with B1 itself, whereas an unchanged edit must not collide with its own row.
    const Case cases[] = {
        {"the label of other premises' register", nullptr, 6, "B2", nullptr, std::string (base) + " B2:10::1"},
        {"the label of a deleted register of the same premises", nullptr, 6, "OLD", "podobna blagajna obstaja", base},
        {"an edited register saved unchanged", "B1", 3, nullptr, nullptr, base},
        {"an edited register relabelled", "B1", 3, "B7", nullptr, "B7:10:pri vhodu:1 B2:12::1 OLD:10::0"},
        {"a copy saved unchanged", "B1", 6, nullptr, "podobna blagajna obstaja", base},
        {"a copy with another label", "B1", 6, "B9", nullptr, std::string (base) + " B9:10:pri vhodu:1"},
        {"an empty label", nullptr, 6, "", "blagajna_missing_oznaka", base},
        {"no premises chosen", nullptr, 6, "B5", "blagajna_missing_oznakapp", base, 0},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeWindows();
        freshDatabase();
        auto& settings = SettingsStore::current();
        // The id and the label are set as a pair; 0 with an empty label stands for a workstation
        // that has no premises yet.
        settings.setValue (WarehouseSettingKeys::oznakappId, c.premisesSetting);
        settings.setValue (InvoiceSettingKeys::oznakapp, c.premisesSetting > 0 ? "PP1" : "");
        ScriptedDialogs script;

        auto* list = pressOnList (c.selected, c.command);
        ASSERT_NE (list, nullptr);

        // The form may be deleted by the press below. A SafePointer turns null then, so the later
        // checks can ask whether the window is still there without touching a dangling pointer.
        juce::Component::SafePointer<MostrelWindow> window (dynamic_cast<MostrelWindow*> (list->childWindow.get()));
        auto* form = registerFormOf (window);
        ASSERT_NE (form, nullptr);
        if (c.selected == nullptr)
        {
            EXPECT_EQ (form->getProstor (1).id, c.premisesSetting > 0 ? 10 : 0)
                << "a new register starts with the workstation's premises";
        }
        if (c.label != nullptr)
        {
            // typeInto gives back what the row holds afterwards, so equality shows that the label
            // was neither cut nor altered.
            EXPECT_EQ (typeInto (textRow (*form, "blagajna_oznaka"), c.label), c.label);
        }

        if (c.error != nullptr)
            script.thenAnswer (1); // back to the form
        ASSERT_TRUE (press (window, 1));
        pump();

        EXPECT_EQ (script.getUnexpected(), 0);
        EXPECT_EQ (registers(), c.after);
        if (c.error != nullptr)
        {
            EXPECT_TRUE (shown (script, c.error));
            EXPECT_NE (window.getComponent(), nullptr) << "the form stays open";
        }
        else
        {
            EXPECT_EQ (window.getComponent(), nullptr) << "the form closes";
            // Only active registers are listed: after adding B2 to premises 10 the table has four
            // rows and the list three.
            EXPECT_EQ (std::to_string (list->getNumRows()), db->value ("SELECT COUNT(*) FROM blagajna WHERE active>0"))
                << "the list loads again";
        }
    }
}

// The label is the device of every invoice message: the form takes only what
// the service takes, and says the rule where the label is typed.
TEST_F (CashRegisters, aLabelTheServiceWouldRefuseIsRefusedWithTheRule)
{
    constexpr const char* base = "B1:10:pri vhodu:1 B2:12::1 OLD:10::0";
    // Exactly 20 characters, K and 19 digits: the longest label accepted. The case with one more 0
    // has 21 and is refused.
    const juce::String twenty ("K1234567890123456789");
    struct Case
    {
        juce::String label;
        bool saved;
    };
    // Spaces, a non-ASCII letter, an apostrophe and a hyphen are each refused. The leading space
    // shows that the label is not trimmed into an acceptable one.
    const Case cases[] = {
        {"K1", true},
        {twenty, true},
        {"K 1", false},
        {" K1", false},
        {juce::CharPointer_UTF8 ("To\xc4\x8dilnica"), false},
        {twenty + "0", false},
        {"B'1", false},
        {"K-1", false},
    };
    auto& settings = SettingsStore::current();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        closeWindows();
        freshDatabase();
        settings.setValue (WarehouseSettingKeys::oznakappId, 10);
        settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
        ScriptedDialogs script;

        auto* list = pressOnList (nullptr, 6);
        ASSERT_NE (list, nullptr);
        juce::Component::SafePointer<MostrelWindow> window (dynamic_cast<MostrelWindow*> (list->childWindow.get()));
        auto* form = registerFormOf (window);
        ASSERT_NE (form, nullptr);
        // Even the refused labels can be typed in full, which shows that the rule is applied on OK
        // and not by the text row.
        EXPECT_EQ (typeInto (textRow (*form, "blagajna_oznaka"), c.label), c.label);
        if (!c.saved)
            script.thenAnswer (1); // back to the form
        ASSERT_TRUE (press (window, 1));
        pump();

        EXPECT_EQ (script.getUnexpected(), 0);
        if (c.saved)
        {
            EXPECT_EQ (registers(), std::string (base) + " " + c.label.toStdString() + ":10::1");
            continue;
        }
        EXPECT_EQ (registers(), base);
        // The expected text carries the typed label in place of %s, so the message must quote what
        // was entered.
        const auto refusal = TRANS ("blagajna_wrong_oznaka").replace ("%s", c.label);
        EXPECT_TRUE (script.anyShownContaining (refusal));
        // None of the refused labels contains "20" itself, so a match can only come from the
        // wording of the message.
        EXPECT_TRUE (refusal.contains ("20")) << "the refusal says the rule";
        EXPECT_NE (window.getComponent(), nullptr) << "the form stays open";
    }
}

// The register row's editing window, as a new winery meets it: Insert, the
// form's OK, and the register just added is selected there, picked by the
// window's Select.
TEST_F (CashRegisters, aRegisterAddedInTheEditingWindowIsPickedThere)
{
    auto& settings = SettingsStore::current();
    settings.setValue (WarehouseSettingKeys::oznakappId, 10);
    settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
    // Emptied first, so that K1 found in this setting at the end must come from the pick.
    settings.setValue (InvoiceSettingKeys::blagajna, "");
    ScriptedDialogs script;

    auto* list = pressOnList (nullptr, 6);
    ASSERT_NE (list, nullptr);
    auto* form = registerFormOf (list->childWindow.get());
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (typeInto (textRow (*form, "blagajna_oznaka"), "K1"), "K1");
    ASSERT_TRUE (press (dynamic_cast<MostrelWindow*> (list->childWindow.get()), 1));
    pump();

    // Nothing is clicked in the list after the save; the selection has to come from the form's
    // closing, and Select below relies on it.
    auto* added = list->getSelectedRow();
    ASSERT_NE (added, nullptr) << "the register just added is selected";
    EXPECT_EQ (added->getStringAttribute ("oznaka"), "K1");
    ASSERT_TRUE (press (listWindow(), 7)) << "the editing window has Select";
    pump();
    EXPECT_EQ (settings.getValue (InvoiceSettingKeys::blagajna), "K1");
    // The new id is assigned by the database, so it is looked up by label instead of being written
    // out.
    EXPECT_EQ (settings.getIntValue (WarehouseSettingKeys::blagajnaid),
               std::stoi (db->value ("SELECT id FROM blagajna WHERE oznaka='K1'")));
    EXPECT_EQ (picker->childWindow.get(), nullptr) << "the pick closes the list";

    EXPECT_EQ (script.getUnexpected(), 0);
}

TEST_F (CashRegisters, editWithoutSelectionSaysSoAndDeleteDeactivates)
{
    ScriptedDialogs script;
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    // OLD is absent because it is inactive. The second column shows the premises by label: PP1 for
    // id 10, REG for id 12.
    EXPECT_EQ (column (*list, "oznaka"), juce::StringArray ({"B1", "B2"}));
    EXPECT_EQ (column (*list, "oznakapp"), juce::StringArray ({"PP1", "REG"}));

    ASSERT_TRUE (press (listWindow(), 3));
    pump();
    EXPECT_TRUE (shown (script, "blagajna ni izbrana"));
    // The message replaces the form: no window may open when there is nothing to edit.
    EXPECT_EQ (list->childWindow.get(), nullptr);

    ASSERT_TRUE (selectWhere (*list, "oznaka", "B2"));
    // Answers the confirmation that the delete command asks for.
    script.thenAnswer (1);
    ASSERT_TRUE (press (listWindow(), 5));
    pump();
    EXPECT_EQ (script.getUnexpected(), 0);
    // Deleting clears active and keeps the row, so B2 stays in the table as "B2:12::0" but leaves
    // the list.
    EXPECT_EQ (registers(), "B1:10:pri vhodu:1 B2:12::0 OLD:10::0");
    EXPECT_EQ (column (*list, "oznaka"), juce::StringArray ({"B1"}));
}

TEST_F (CashRegisters, aRegisterIsStoredWholeOrNotAtAll)
{
    struct Case
    {
        const char* what;
        const char* selected; // label, nullptr: a new register
        int command;
        const char* label;
        std::string after;
    };
    const Case cases[] = {
        {"a new register", nullptr, 6, "B5", "B1:10:pri vhodu:1 B2:12::1 OLD:10::0 B5:10::1"},
        {"an edited register", "B1", 3, "B7", "B7:10:pri vhodu:1 B2:12::1 OLD:10::0"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeWindows();
        freshDatabase();
        // Shared by the two lambdas below: the first fills it, the second saves through it. An
        // ASSERT inside a lambda leaves only that lambda, so the second must still cope with null.
        AddBlagajna* form = nullptr;
        PostingRollback::check (*db, {c.what,
                                      {"blagajna"},
                                      [&]
                                      {
                                          auto* list = pressOnList (c.selected, c.command);
                                          ASSERT_NE (list, nullptr);
                                          form = registerFormOf (list->childWindow.get());
                                          ASSERT_NE (form, nullptr);
                                          ASSERT_EQ (typeInto (textRow (*form, "blagajna_oznaka"), c.label), c.label);
                                      },
                                      [&] { return form != nullptr ? form->save() : juce::Result::fail ("no form"); }});
        // The row must end up stored once and complete: a leftover of an attempt that was rolled
        // back would show as an extra entry or a changed label.
        EXPECT_EQ (registers(), c.after);
    }
}

TEST_F (CashRegisters, textRowsTakeNoMoreThanTheirColumnsHold)
{
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (press (listWindow(), 6));
    pump();
    auto* form = registerFormOf (list->childWindow.get());
    ASSERT_NE (form, nullptr);

    struct Case
    {
        const char* key;
        int holds;
    };
    // Types one character more than fits and expects the surplus to be dropped: 65 sevens leave 64
    // in the label, 201 leave 200 in the description.
    for (auto& c : {Case{"blagajna_oznaka", 64}, Case{"blagajna_opis", 200}})
        EXPECT_EQ (typeInto (textRow (*form, c.key), juce::String::repeatedString ("7", c.holds + 1)).length(), c.holds)
            << c.key;
}

TEST_F (CashRegisters, thePremisesRowOfTheFormChangesOnlyTheFormsPremises)
{
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (selectWhere (*list, "oznaka", "B1"));
    ASSERT_TRUE (press (listWindow(), 3));
    pump();
    auto* form = registerFormOf (list->childWindow.get());
    ASSERT_NE (form, nullptr);
    auto rows = rowsOf<PoslovniprostorButtonPropertyComponent> (*form);
    ASSERT_EQ (rows.size(), 1);
    auto& premisesRow = *rows.getFirst();
    EXPECT_EQ (premisesRow.getButtonText(), "PP1");

    premisesRow.getButton()->triggerClick();
    pump (60);
    auto* premisesWindow = premisesRow.childWindow.get();
    auto* premisesList = dynamic_cast<PregledBazeProstor*> (listOf (premisesWindow));
    ASSERT_NE (premisesList, nullptr);

    // Counted while the premises list is open, so a second window from the next click would raise
    // the number even if childWindow kept pointing to the first.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    premisesRow.getButton()->triggerClick();
    pump();
    EXPECT_EQ (premisesRow.childWindow.get(), premisesWindow) << "a second click brings the open list to the front";
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows);

    // Select without a chosen row keeps the list open.
    log.clear();
    // The table's highlighted rows and the list's own selected row are cleared separately; a
    // leftover in either could be taken as the choice.
    premisesList->getTable().deselectAllRows();
    premisesList->clearSelection();
    // Plays the window's Select without its button: the exit value is set first because the
    // listener reads it when notified.
    premisesWindow->setExitValue (7);
    premisesList->notifyMWindowListener();
    pump();
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_EQ (premisesRow.childWindow.get(), premisesWindow);

    // A click on the row is itself a pick: the window closes and the row takes over the REG label.
    premisesList->cellClicked (indexWhere (*premisesList, "oznakapp", "REG"), 3,
                               mouseEventAt (premisesList->getTable(), {5, 5}));
    pump();
    EXPECT_EQ (premisesRow.childWindow.get(), nullptr);
    EXPECT_EQ (premisesRow.getButtonText(), "REG");
    EXPECT_EQ (form->getProstor (1).id, 12);
    // The form now holds 12 while the workstation's setting is still 10; B1 moves to 12 in the
    // table only with the OK below.
    EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId), 10) << "the settings stay";
    EXPECT_EQ (SettingsStore::current().getValue (InvoiceSettingKeys::oznakapp), "PP1");

    ASSERT_TRUE (press (dynamic_cast<MostrelWindow*> (list->childWindow.get()), 1));
    pump();
    EXPECT_EQ (registers(), "B1:12:pri vhodu:1 B2:12::1 OLD:10::0");
}

TEST_F (CashRegisters, aPremisesRowWithoutALabelAsksForAChoice)
{
    // The id 10 passed here does not count without a label: the row reports -1, as if nothing were
    // chosen.
    PoslovniprostorButtonPropertyComponent row (nullptr, "", 10, nullptr);
    EXPECT_EQ (row.getButtonText(), juce::translate ("Click to select..."));
    EXPECT_EQ (row.getProstor().id, -1);
    // translate returns its argument when no translation is loaded, so without this line the text
    // check above could pass untranslated.
    EXPECT_NE (juce::translate ("Click to select..."), "Click to select...");
}
