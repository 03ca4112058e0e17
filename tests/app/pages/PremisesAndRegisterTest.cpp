/*
 * Checks how a choice of premises on the company page changes the stored settings, the register,
 * the log and the window title, and what the two pickers offer. Each test writes the stored choice
 * first and opens the page afterwards, so that the rows are built from it. It then clicks a row's
 * button, chooses in the list that opens, and lets the message loop run before reading the
 * results.
 */
#include "PagesFixture.h"

#include "app/pages/PropertiesMostrel2.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/BlagajnaButtonPropertyComponent.h"
#include "fiscal/PoslovniprostorButtonPropertyComponent.h"
#include "invoices/InvoiceSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"

// Premises PP1 in two versions (1 old, 2 current), PP2 (3); register B1 moved
// to the current PP1, B2 left on its old version, B3 of PP2.
class PremisesTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        db.exec ("INSERT INTO fubprem(id,taxnumber,oznakapp,active) VALUES(1,'12345678','PP1',0),"
                 "(2,'12345678','PP1',1),(3,'12345678','PP2',1)");
        // The third value after the label, prostor, is the id of a fubprem row, so a register
        // belongs to one version of the premises and not to their label: B2 hangs on row 1, the
        // inactive PP1.
        db.exec ("INSERT INTO blagajna(id,oznaka,opis,prostor,active) VALUES(1,'B1','',2,1),(2,'B2','',1,1),"
                 "(3,'B3','',3,1)");
    }

    // Ids and labels are separate settings and are written as given, so the caller has to pass
    // pairs that match the inserted rows. An id of 0 with an empty label stands for no choice.
    static void storePremises (int id, const char* label, int registerId, const char* registerLabel)
    {
        SettingsStore::current().setValue (WarehouseSettingKeys::oznakappId, id);
        SettingsStore::current().setValue (InvoiceSettingKeys::oznakapp, label);
        SettingsStore::current().setValue (WarehouseSettingKeys::blagajnaid, registerId);
        SettingsStore::current().setValue (InvoiceSettingKeys::blagajna, registerLabel);
    }

    // The row is looked up at each call, so the result follows the current page; a reference must
    // not be kept across closeMainWindow. The panel must hold at least one such row.
    PoslovniprostorButtonPropertyComponent& premisesRow()
    {
        return *rowsOnPanel<PoslovniprostorButtonPropertyComponent> (companyPage().getPanel()).getFirst();
    }

    BlagajnaButtonPropertyComponent& registerRow()
    {
        return *rowsOnPanel<BlagajnaButtonPropertyComponent> (companyPage().getPanel()).getFirst();
    }

    // This is a running total for the whole test, so the cases compare it with the count taken
    // before the choice.
    int registerMessages() const
    {
        return shownBoxes (juce::translate ("Uredi blagajna"), juce::translate ("WARNING.MAIN.007"));
    }
};

TEST_F (PremisesTest, choosingPremisesStoresThemAndKeepsTheRegisterOnlyWhileItBelongsToThem)
{
    struct Case
    {
        const char* what;
        int storedId;
        const char* storedLabel;
        int storedRegister;
        const char* storedRegisterLabel;
        int chosen;
        const char* logLine; // empty: no change at all
        // Expected both on the button and in the settings after the choice.
        const char* label;
        // Zero means that the stored register must be dropped; another value means that it stays.
        int registerKept;
        const char* title;
        // Follows from registerKept unless a case sets it: the last case passes false, because no
        // register was stored and so none was lost.
        bool told = registerKept == 0; // the register must be chosen again
    };
    // Going from PP1(1) to PP1(2) keeps B1, whose prostor is 2, but drops B2, whose prostor is 1,
    // although the label stays PP1. The log line gives the old label and id followed by the new
    // ones, so an empty start reads "(0)PP1(2)".
    const Case cases[] = {
        {"the stored premises again", 2, "PP1", 1, "B1", 2, "", "PP1", 1, "Mostrel"},
        {"a new version whose register moved with it", 1, "PP1", 1, "B1", 2,
         "Spremenil sem default poslovni iz PP1(1)PP1(2)", "PP1", 1, "Mostrel (PP1)"},
        {"a new version whose register stayed behind", 1, "PP1", 2, "B2", 2,
         "Spremenil sem default poslovni iz PP1(1)PP1(2)", "PP1", 0, "Mostrel (PP1)"},
        {"other premises", 2, "PP1", 1, "B1", 3, "Spremenil sem default poslovni iz PP1(2)PP2(3)", "PP2", 0,
         "Mostrel (PP2)"},
        {"the first premises of a new winery", 0, "", 0, "", 2, "Spremenil sem default poslovni iz (0)PP1(2)", "PP1", 0,
         "Mostrel (PP1)", false},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The old page goes before the settings change, so showTab builds a new one from this
        // case's values.
        closeMainWindow();
        storePremises (c.storedId, c.storedLabel, c.storedRegister, c.storedRegisterLabel);
        showTab (2);
        // A known title makes the outcome visible: choosing the stored premises again must leave
        // it as it is, while a change adds the label in parentheses.
        mainWindow().setName ("Mostrel");
        const auto boxesBefore = registerMessages();
        log.clear();

        auto& row = premisesRow();
        // A first character of zero means an empty label, for which the button shows its prompt.
        EXPECT_EQ (row.getButtonText(),
                   *c.storedLabel != 0 ? juce::String (c.storedLabel) : juce::translate ("Click to select..."));
        // triggerClick only posts the click, so the list window exists after the pump and not
        // before.
        row.getButton()->triggerClick();
        pump();
        ASSERT_TRUE (chooseInList (row.childWindow.get(), c.chosen));
        pump();

        EXPECT_EQ (row.childWindow.get(), nullptr) << "the list closes after the choice";
        EXPECT_EQ (row.getProstor().id, c.chosen);
        EXPECT_EQ (companyPage().getProstor().id, c.chosen);
        EXPECT_EQ (row.getButtonText(), c.label);

        const bool changed = juce::String (c.logLine).isNotEmpty();
        EXPECT_EQ (log.count ("Spremenil sem default poslovni iz "), changed ? 1 : 0);
        if (changed)
        {
            EXPECT_TRUE (log.contains (c.logLine));
        }
        EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId), c.chosen);
        EXPECT_EQ (SettingsStore::current().getValue (InvoiceSettingKeys::oznakapp), c.label);

        const bool kept = c.registerKept != 0;
        // Read as text, because a dropped register must come back empty; read as a number it could
        // not be told from a stored 0, which is what the last case starts with.
        EXPECT_EQ (SettingsStore::current().getValue (WarehouseSettingKeys::blagajnaid),
                   kept ? juce::String (c.storedRegister) : juce::String());
        EXPECT_EQ (SettingsStore::current().getValue (InvoiceSettingKeys::blagajna),
                   kept ? juce::String (c.storedRegisterLabel) : juce::String());
        EXPECT_EQ (registerRow().getButtonText(),
                   kept ? juce::String (c.storedRegisterLabel) : juce::translate ("Click to select..."));
        EXPECT_EQ (registerMessages() - boxesBefore, c.told ? 1 : 0);
        EXPECT_EQ (mainWindow().getName(), c.title);
    }
}

TEST_F (PremisesTest, theListsOfferTheCurrentPremisesAndTheRegistersOfTheChosenOnes)
{
    storePremises (3, "PP2", 0, "");
    showTab (2);

    auto& premises = premisesRow();
    premises.getButton()->triggerClick();
    pump (60);
    auto* premisesList = dynamic_cast<PregledBaze*> (premises.childWindow->getWindowAction());
    ASSERT_NE (premisesList, nullptr);
    juce::StringArray labels;
    // Both versions share the label PP1, so the id is added to tell them apart. The comparison
    // below also fixes the order of the rows.
    for (auto* r : premisesList->getRows())
        labels.add (r->getStringAttribute ("oznakapp") + ":" + r->getStringAttribute ("id"));
    EXPECT_EQ (labels, juce::StringArray ({"PP1:2", "PP2:3"})) << "the old version of PP1 is not offered";
    // Command 0 closes the list without a choice, so premises 3 stay stored for the register list
    // below.
    click (premises.childWindow.get(), 0);
    pump();
    EXPECT_EQ (premises.childWindow.get(), nullptr);

    auto& cashRegister = registerRow();
    EXPECT_EQ (cashRegister.getButtonText(), juce::translate ("Click to select..."));
    cashRegister.getButton()->triggerClick();
    pump();
    auto* registerList = dynamic_cast<PregledBaze*> (cashRegister.childWindow->getWindowAction());
    ASSERT_NE (registerList, nullptr);
    // Only B3 has prostor 3. The assertion also guards the access to row 0 that follows.
    ASSERT_EQ (registerList->getNumRows(), 1);
    EXPECT_EQ (registerList->getRow (0)->getStringAttribute ("oznaka"), "B3");

    ASSERT_TRUE (chooseInList (cashRegister.childWindow.get(), 3));
    pump();
    EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::blagajnaid), 3);
    EXPECT_EQ (SettingsStore::current().getValue (InvoiceSettingKeys::blagajna), "B3");
    EXPECT_EQ (cashRegister.getButtonText(), "B3");
    EXPECT_EQ (cashRegister.childWindow.get(), nullptr);
}

TEST_F (PremisesTest, withoutChosenPremisesNoRegisterIsOffered)
{
    storePremises (0, "", 0, "");
    showTab (2);
    EXPECT_EQ (premisesRow().getButtonText(), juce::translate ("Click to select..."));
    // A stored id of 0 finds no premises, and the row then reports -1 and not 0.
    EXPECT_EQ (premisesRow().getProstor().id, -1);

    registerRow().getButton()->triggerClick();
    pump();
    auto* list = dynamic_cast<PregledBaze*> (registerRow().childWindow->getWindowAction());
    ASSERT_NE (list, nullptr);
    // The table holds three active registers, so the empty list comes from the missing premises
    // and not from missing data.
    EXPECT_EQ (list->getNumRows(), 0);
}
