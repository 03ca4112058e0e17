/*
 * Follows bottle models from the database into the choice row, the browser window and the settings
 * page, and back into the database on Save. A ModelButtonPropertyComponent opens the
 * PregledBazeModel browser in its childWindow, either for editing or for choosing, and the tests
 * drive that window by its numbered buttons and rows. Edits stay in the browser until Save, which
 * also replaces the window, so pointers into it have to be fetched again afterwards. The active
 * column decides which models are offered at all.
 */
#include "TreatmentsFixture.h"

#include "ui/forms/DisabledPropertyComponent.h"
#include "ui/windows/MainScreens.h"
#include "app/PropertiesMostrel.h"
#include "cellar/treatments/ModelButtonPropertyComponent.h"
#include "cellar/treatments/ModelChoicePropertyComponent.h"
#include "cellar/treatments/PregledBazeModel.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "data/values/NumberFormat.h"
#include "ui/browser/EditableText.h"

namespace
{
    juce::StringArray itemTexts (juce::PropertyComponent& row)
    {
        juce::StringArray texts;
        // A row without a combo box gives an empty list, which then fails the comparison instead
        // of crashing.
        if (auto* box = rowsOf<juce::ComboBox> (row).getFirst())
            for (int i = 0; i < box->getNumItems(); ++i)
                texts.add (box->getItemText (i));
        return texts;
    }

    // Compares the label exactly as the browser's row holds it and returns the first match, or -1
    // when there is none.
    int rowWithLabel (PregledBaze& browser, const juce::String& label)
    {
        for (int i = 0; i < browser.getNumRows(); ++i)
            if (browser.getRow (i)->getStringAttribute ("oznaka") == label)
                return i;
        return -1;
    }

    /** The general settings page over a parent, as the main window makes it. */
    struct SettingsPage
    {
        explicit SettingsPage (juce::Component& parent) : page (&parent) { page.setSize (900, 700); }
        // The destructor body runs before the members are destroyed, so page still exists during
        // this call.
        ~SettingsPage() { PropertiesMostrel::releaseStartLook(); }

        PropertiesMostrel page;
    };

    /** The row of that type whose button reads the translated "Steklenica". */
    template <typename Row> Row* bottleRow (SettingsPage& settings)
    {
        // Both the type and the button text have to match. The same label can therefore be looked
        // up as a disabled row or as a working one, and null means that the page has no such row
        // of that type.
        for (auto* section : settings.page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* found = dynamic_cast<Row*> (section->getProperty (i)))
                    if (found->getButtonText() == juce::translate ("Steklenica"))
                        return found;
        return nullptr;
    }
} // namespace

using Models = TreatmentsTest;

TEST_F (Models, onlyModelsInUseAreOfferedAndListed)
{
    addModel ("Bordo", 0.75);
    // The last argument is the active value. With 0 and 2 both left out, being in use means
    // exactly 1 and not merely something other than 0.
    addModel ("Stara", 0.7, 7, 0);
    addModel ("Dvojna", 1.5, 7, 2);

    juce::Value value;
    auto choice = ModelChoicePropertyComponent::loadAndCreate (value, "Steklenica");
    EXPECT_EQ (itemTexts (*choice), juce::StringArray ({"Bordo"})) << "active 0 and 2 are not offered";

    // Choosing and editing list the same models, so both flags are tried.
    for (int editFlags : {0, 1})
    {
        PregledBazeModel browser (editFlags);
        EXPECT_EQ (column (browser, "oznaka"), juce::StringArray ({"Bordo"})) << "edit flags " << editFlags;
    }
}

TEST_F (Models, aModelIsOfferedByItsTrimmedLabelAndChosenWithItsUnitAsStored)
{
    const int piccolo = addModel ("  Piccolo  ", 0.187);
    addModel ("Bordo", 0.75);

    // The value starts with the id of Piccolo, which is what preselects that item in the box.
    juce::Value value (piccolo);
    auto choice = ModelChoicePropertyComponent::loadAndCreate (value, "Steklenica");
    EXPECT_EQ (itemTexts (*choice), juce::StringArray ({"Piccolo", "Bordo"})) << "the server's order, trimmed";
    EXPECT_EQ (chosenText (choice.get()), "Piccolo");

    const auto chosen = choice->getIDN();
    EXPECT_EQ (chosen.id, piccolo);
    EXPECT_EQ (chosen.oznaka, "  Piccolo  ") << "the label as stored";
    EXPECT_DOUBLE_EQ (chosen.volumen, 0.187);
    EXPECT_EQ (chosen.enota.id, 7);
    EXPECT_EQ (chosen.enota.oznaka, "l");
    EXPECT_EQ (chosen.enota.quantity, 2);
    EXPECT_DOUBLE_EQ (chosen.enota.SI, 0.001);
    EXPECT_TRUE (chosen.active);

    ASSERT_TRUE (choose (choice.get(), "Bordo"));
    EXPECT_EQ (choice->getIDN().oznaka, "Bordo");

    // Emptied so that the warning found below can only come from the getIDN call after the change.
    log.clear();
    // Row 1 exists in the table but is not in use, so the lookup among the items fails and yields
    // id -1.
    value = 1;
    EXPECT_EQ (choice->getIDN().id, -1) << "the inactive placeholder is not among the items";
    EXPECT_TRUE (log.contains ("<ModelChoicePropertyComponent::getIDN> WARNING: index not found"));
}

TEST_F (Models, aNewModelShowsOneLitreUntilChangedAndIsStoredOnlyOnSave)
{
    // A snapshot of the whole enota table. Choosing another unit for a model must change the
    // model's reference and leave the units themselves alone, which is compared after Save.
    const auto unitsBefore = db.value ("SELECT GROUP_CONCAT(id,oznaka,quantity,SI ORDER BY id) FROM enota");
    ModelButtonPropertyComponent row ("Steklenica", "Edit", &parent);
    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeModel> (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing()) << "the row opens the editing window";
    settle();

    // Button 6 appends a row, which is why the new one is looked for at the last index. Button 4
    // further down is Save.
    click (window, 6);
    const int added = browser->getNumRows() - 1;
    auto* fresh = browser->getRow (added);
    ASSERT_NE (fresh, nullptr);
    juce::Justification justification (0);
    EXPECT_EQ (browser->getTextForCell (fresh, "oznaka", justification), juce::translate ("model_novaoznaka"));
    EXPECT_EQ (browser->getTextForCell (fresh, "volumen", justification), formatNumber (1.0, 4));
    EXPECT_EQ (browser->getTextForCell (fresh, "enota", justification), "l");
    EXPECT_EQ (fresh->getStringAttribute ("enotaid"), "7");
    // The one row counted is the placeholder with id 1, which is also why the later queries ask
    // for id>1.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM model"), "1") << "nothing is written before Save";

    // The unit is changed in the new row's unit cell.
    std::unique_ptr<juce::Component> cell (
        browser->refreshComponentForCell (added, PregledBazeModel::enotaColumn, false, nullptr));
    auto* units = dynamic_cast<EnotaCombo*> (cell.get());
    ASSERT_NE (units, nullptr);
    pump();
    // Item id 33 ends up as unit 32 in the table, so the box's ids run one above the unit ids; a
    // JUCE combo box keeps 0 for no selection. The synchronous notification lets the change reach
    // the row before Save is clicked.
    units->setSelectedId (33, juce::sendNotificationSync);

    click (window, 4);
    EXPECT_EQ (db.value ("SELECT CONCAT(oznaka,'|',volumen,'|',enota,'|',active) FROM model WHERE id>1"),
               (juce::translate ("model_novaoznaka") + "|1|32|1").toStdString())
        << "model.enota comes from enotaid";
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(id,oznaka,quantity,SI ORDER BY id) FROM enota"), unitsBefore)
        << "no column of enota is written";

    // Save closes the editing window and opens it afresh.
    auto* reopened = row.childWindow.get();
    ASSERT_NE (reopened, nullptr);
    EXPECT_NE (reopened, window);
    auto* listed = screenOf<PregledBazeModel> (reopened);
    ASSERT_NE (listed, nullptr);
    // The label kos shows that the reopened browser has read the new unit back through the stored
    // id.
    EXPECT_EQ (column (*listed, "enota"), juce::StringArray ({"kos"}));
    cell.reset();
}

TEST_F (Models, aNewModelIsNamedByEditAndSizedInItsCellThenStoredOnSave)
{
    ModelButtonPropertyComponent row ("Steklenica", "Edit", &parent);
    // A fatal failure inside a helper only leaves the helper, so this macro is needed to end the
    // test as well. The size is typed with a comma and stored as 0.75.
    ASSERT_NO_FATAL_FAILURE (addModelThroughList (row, "Bordo", "0,75"));
    EXPECT_EQ (db.value ("SELECT CONCAT(oznaka,'|',volumen+0) FROM model WHERE id>1"), "Bordo|0.75");
    pump();
}

TEST_F (Models, deletingAModelThatABatchNamesTakesItOutOfUseAndTheBatchKeepsItsLitres)
{
    const int bordo = addModel ("Bordo", 0.75);
    const int batch = addBatch ("12", 2016, 100, 2, bordo);
    // The model's volume times the unit's SI factor times 1000 gives litres: 0.75 * 0.001 * 1000 =
    // 0.75. The join does not look at active, so a model out of use still counts for its batches.
    const char* const litresPerBottle = "SELECT m.volumen*e.SI*1000 FROM serija AS s JOIN model AS m ON m.id=s.model "
                                        "JOIN enota AS e ON e.id=m.enota WHERE s.id=";

    ModelButtonPropertyComponent row ("Steklenica", "Edit", &parent);
    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeModel> (window);
    ASSERT_NE (browser, nullptr);
    settle();
    // Button 5 acts on the selected row, so the selection has to come first, and Save then writes
    // the result.
    browser->getTable().selectRow (rowWithLabel (*browser, "Bordo"));
    click (window, 5);
    click (window, 4);

    // The row is kept with active 0 instead of being removed; otherwise the join for the batch
    // would find nothing.
    EXPECT_EQ (db.value ("SELECT active FROM model WHERE id=" + std::to_string (bordo)), "0");
    EXPECT_EQ (std::stod (db.value (litresPerBottle + std::to_string (batch))), 0.75);

    auto* reopened = screenOf<PregledBazeModel> (row.childWindow.get());
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getNumRows(), 0) << "a model out of use is no longer listed";
}

TEST_F (Models, aChoiceInTheChoosingWindowShowsTheModelOrThePromptForNone)
{
    const int bordo = addModel ("Bordo", 0.75);
    struct Case
    {
        bool newRow;
        juce::String shown;
        int id;
    };
    // The stored model gives its own label and id, while the unsaved row gives the prompt and id
    // 0, as if nothing had been chosen.
    for (auto& c : {Case{false, "Bordo", bordo}, Case{true, juce::translate ("Izberi steklenico"), 0}})
    {
        ModelButtonPropertyComponent row ("Steklenica", "Edit", &parent);
        EXPECT_EQ (row.getButtonText(), "Steklenica");
        // Opens the list for choosing, unlike buttonClicked, which opens it for editing. Only here
        // does a click on a row make the choice.
        row.launchSelect();
        auto* browser = screenOf<PregledBazeModel> (row.childWindow.get());
        ASSERT_NE (browser, nullptr);
        EXPECT_FALSE (browser->isEditing());
        settle();

        // A row not yet stored carries the id "auto", which reads as 0.
        if (c.newRow)
        {
            ASSERT_TRUE (browser->insertAction());
        }
        clickRow (*browser, c.newRow ? browser->getNumRows() - 1 : rowWithLabel (*browser, "Bordo"));

        // The window that held browser is gone from here on, so browser must not be used any more.
        EXPECT_EQ (row.childWindow.get(), nullptr) << "the choice closes the window";
        EXPECT_EQ (row.getButtonText(), c.shown);
        EXPECT_EQ (row.getModel().id, c.id);
        pump();
    }
}

TEST_F (Models, onlyTheEditingBrowserHasCellComponents)
{
    addModel ("Bordo", 0.75);
    struct Case
    {
        int editFlags;
        int columnId;
        const char* kind;
    };
    // Only the volume and unit cells get a component, and only with edit flag 1. Column 2 stands
    // for the cells that stay plain even while editing.
    const Case cases[] = {
        {1, PregledBazeModel::volumenColumn, "text"}, {1, PregledBazeModel::enotaColumn, "unit"}, {1, 2, "none"},
        {0, PregledBazeModel::volumenColumn, "none"}, {0, PregledBazeModel::enotaColumn, "none"},
    };
    for (auto& c : cases)
    {
        PregledBazeModel browser (c.editFlags);
        // Allocated without an owner because refreshComponentForCell takes over the component
        // passed in: it has to return it or delete it. The safe pointer turns null on deletion,
        // which makes that visible, and the unique_ptr below owns whatever comes back.
        auto* existing = new juce::Label();
        juce::Component::SafePointer<juce::Component> watched (existing);
        std::unique_ptr<juce::Component> cell (browser.refreshComponentForCell (0, c.columnId, false, existing));

        const juce::String kind = dynamic_cast<PregledBaze::EditableText*> (cell.get()) != nullptr ? "text"
                                  : dynamic_cast<EnotaCombo*> (cell.get()) != nullptr              ? "unit"
                                  : cell == nullptr                                                ? "none"
                                                                                                   : "other";
        EXPECT_EQ (kind, c.kind) << "edit flags " << c.editFlags << ", column " << c.columnId;
        EXPECT_EQ (watched.getComponent(), nullptr) << "a component of another kind is deleted";
    }
}

TEST_F (Models, theSettingsPageOpensTheModelBrowserOnceTheRowIsRegistered)
{
    // The registrations are shared by the whole program, so they are cleared here to start from
    // none and again at the end to keep them from other tests.
    MainScreens::clear();
    {
        SettingsPage before (parent);
        EXPECT_NE (bottleRow<DisabledPropertyComponent> (before), nullptr) << "without the registration it is disabled";
    }

    registerTreatmentsScreens();
    {
        // A second page is built after the registration, and its row is now the working button
        // instead of the disabled one.
        SettingsPage after (parent);
        auto* row = bottleRow<ModelButtonPropertyComponent> (after);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getName(), juce::translate ("Edit"));
        row->buttonClicked();
        EXPECT_NE (screenOf<PregledBazeModel> (row->childWindow.get()), nullptr);
        // The visible Save button shows that the window was opened for editing.
        EXPECT_TRUE (hasVisibleButton (row->childWindow.get(), 4));
        pump();
    }
    MainScreens::clear();
}
