/*
 * Fills the test database with bottle models, varieties and batches, and drives the windows that
 * edit them. The insert helpers return the new row's id, and the ids chain: those of a variety and
 * a model go into a batch, whose own id fetches its joined row. FormOpener is both the set-up and
 * the listener of the window it launches, so a change message from that window comes back to it
 * and refreshes its copy of the form's batch.
 */
#include "TreatmentsFixture.h"

#include "cellar/treatments/PregledBazeModel.h"
#include "cellar/treatments/TreatmentSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/MostrelWindow.h"
#include "tests/support/TestCellar.h"

// Clears the three settings after the base set-up, so a test starts with none of them stored.
void TreatmentsTest::SetUp()
{
    PartnerTest::SetUp();
    auto& settings = SettingsStore::current();
    for (const auto& key :
         {TreatmentSettingKeys::serijaOznaka, TreatmentSettingKeys::serijaModel, TreatmentSettingKeys::serijaKvaliteta})
        settings.removeValue (key);
}

int TreatmentsTest::addModel (const std::string& oznaka, double volumen, int enota, int active)
{
    // std::to_string writes six decimals, so a volume of 0.75 goes in as 0.750000.
    db.exec ("INSERT INTO model(oznaka,volumen,enota,active) VALUES('" + oznaka + "'," + std::to_string (volumen) + ","
             + std::to_string (enota) + "," + std::to_string (active) + ")");
    // The highest id is the new row's as long as ids ascend and nothing else inserts in between.
    return std::stoi (db.value ("SELECT MAX(id) FROM model"));
}

int TreatmentsTest::addVariety (const std::string& name)
{
    return TestCellar::Variety (db, name).okrajsano (name.substr (0, 3)).barva (0).tip (1).active().insert();
}

int TreatmentsTest::addBatch (const std::string& oznaka, int letnik, int stevilo, int sorta, int model, int kvaliteta,
                              int active, const std::string& datum)
{
    db.exec ("INSERT INTO serija(oznaka,letnik,stevilo,sorta,model,kvaliteta,datum,active) VALUES('" + oznaka + "',"
             + std::to_string (letnik) + "," + std::to_string (stevilo) + "," + std::to_string (sorta) + ","
             + std::to_string (model) + "," + std::to_string (kvaliteta) + ",'" + datum + "'," + std::to_string (active)
             + ")");
    return std::stoi (db.value ("SELECT MAX(id) FROM serija"));
}

std::unique_ptr<juce::XmlElement> TreatmentsTest::batchRow (int id)
{
    SQLtoXml data;
    // The left joins keep the batch even where its variety, model or unit has no row; those
    // columns then have no value.
    data.sqlQueryDirect ("SELECT s.id AS id,s.oznaka AS oznaka,s.letnik AS letnik,s.sorta AS sortaid,"
                         "so.sorta AS sorta,s.model AS modelid,m.volumen AS volumen,e.oznaka AS modelenota,"
                         "e.SI AS modelenotaSI,s.kvaliteta AS kvalitetaid,s.stevilo AS stevilo FROM serija AS s "
                         "LEFT JOIN sorta AS so ON so.id=s.sorta LEFT JOIN model AS m ON m.id=s.model "
                         "LEFT JOIN enota AS e ON e.id=m.enota WHERE s.id="
                         + juce::String (id));
    // The row is copied because data ends with this method; a null row is passed on as null.
    auto* row = data.getRow (0);
    return row != nullptr ? std::make_unique<juce::XmlElement> (*row) : nullptr;
}

int TreatmentsTest::batchCount()
{
    return std::stoi (db.value ("SELECT COUNT(*) FROM serija"));
}

// A failed ASSERT leaves only this method, not the calling test, which runs on unless it checks
// for a fatal failure itself.
void TreatmentsTest::addModelThroughList (ModelButtonPropertyComponent& row, const juce::String& label,
                                          const juce::String& size)
{
    row.buttonClicked();
    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeModel> (window);
    ASSERT_NE (browser, nullptr);
    settle();
    click (window, 6);
    // The added row is taken to be the last one: with three rows its index is 2.
    const int added = browser->getNumRows() - 1;
    auto& table = browser->getTable();
    table.selectRow (added);

    // Edit on the row the table shows selected, no cell clicked: its label.
    const auto shown = dialogs.getShown().size();
    dialogs.thenEnter ({label});
    click (window, 3);
    EXPECT_EQ (browser->getRow (added)->getStringAttribute ("oznaka"), label);

    // A double click in the size's cell, whose label had the focus from the
    // click before: the editor opens and stays open.
    auto cell = [&]
    { return dynamic_cast<juce::Label*> (table.getCellComponent (PregledBazeModel::volumenColumn, added)); };
    // The cell is looked up anew at each use, since a table may replace its cell components when
    // it updates.
    ASSERT_NE (cell(), nullptr);
    cell()->grabKeyboardFocus();
    browser->cellClicked (added, PregledBazeModel::volumenColumn, mouseEventAt (*cell(), {5, 5}, {}, 2));
    ASSERT_TRUE (cell() != nullptr && cell()->isBeingEdited());
    EXPECT_EQ (dialogs.getShown().size(), shown + 1) << "no dialog over a cell with its own editor";
    cell()->getCurrentTextEditor()->setText (size);
    // False keeps the typed text; true would discard it.
    cell()->hideEditor (false);

    click (window, 4);
}

//==============================================================================
FormOpener::~FormOpener()
{
    // Without this the window could still call an opener that is gone.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

MWindow* FormOpener::open (std::unique_ptr<CreateSerijaAction> form, const juce::String& title)
{
    // Clearing first keeps a second call from adding the same two buttons again.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::save, true, false);
    childWindow = MostrelWindow::launchNormal (title, std::move (form), this, this);
    return childWindow.get();
}

CreateSerijaAction* FormOpener::form() const
{
    auto* window = childWindow.get();
    return window != nullptr ? dynamic_cast<CreateSerijaAction*> (window->getWindowAction()) : nullptr;
}

void FormOpener::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* window = childWindow.get();
    if (window == nullptr || source != static_cast<juce::ChangeBroadcaster*> (window))
        return;
    // A message arriving when no batch form is shown still counts, but told keeps the earlier
    // batch.
    if (auto* shown = form())
        told = shown->getSerija();
    ++tellings;
}
