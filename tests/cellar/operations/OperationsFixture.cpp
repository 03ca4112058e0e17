/*
 * Opens cellar editors in windows, fills them, drives their buttons and reads back what a posting
 * left in the database. The window pointer is the shared state: opening sets it, the presses act
 * on it, and it turns null once the window is deleted, which is how pressOk tells success from
 * failure. openFilled combines the vessel and agent helpers into an editor ready to post, and
 * snapshot turns the tables into text that can be compared before and after.
 */
#include "OperationsFixture.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/treatments/sredstvo.h"
#include "data/settings/SettingsStore.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "partners/DDV.h"
#include "ui/windows/Gumbi.h"

EditorOpener::EditorOpener()
{
    addButton (juce::translate ("Cancel"), WindowCommand::close);
    addButton (juce::translate ("OK"), WindowCommand::ok);
}

void EditorOpener::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* w = dynamic_cast<MWindow*> (source))
        reports.push_back (w->getExitValue());
}

void OperationsTest::SetUp()
{
    UiTest::SetUp();
    // The VAT table is read once per program; every test has a database of its own.
    delete DDV::getInstance();
    // Drops the remembered prices, VAT rate and units, so a key found later in a test was stored
    // by that test.
    auto& settings = SettingsStore::current();
    for (const auto& key :
         {PlanSettingKeys::odprtoAddArtikelDdvizdelka, PlanSettingKeys::trgatevCenamosta,
          PlanSettingKeys::pretokCenavina, PlanSettingKeys::odprtoAddArtikelCenaizdelka,
          SettingKey::composed ("sladkanje", "e_kolicina"), SettingKey::composed ("analiza", "e_gostota")})
        settings.removeValue (key);
}

// Closes a window the test left open while the base fixture is still set up, and only then tears
// that down.
void OperationsTest::TearDown()
{
    if (window != nullptr)
        window->closeMW();
    UiTest::TearDown();
    delete DDV::getInstance();
}

bool OperationsTest::pressOk()
{
    if (window == nullptr)
    {
        ADD_FAILURE() << "no editor window";
        return false;
    }

    // Clears the message of an earlier attempt, so that whatever is read after the click belongs
    // to this one.
    window->getWindowAction()->setErrorMessage ({});
    press (1);

    // Read before pump, because pump may delete the window and its message with it. A window
    // already gone gives an empty text.
    errorSeen = window != nullptr ? window->getWindowAction()->getErrorMessage() : juce::String();
    pump();
    return window == nullptr;
}

// Finds the button by its command id, not by its place in the bar. It needs an open window, and it
// returns straight after the click, so the bar is not touched again if the click closed the
// window.
void OperationsTest::press (int command)
{
    auto* bar = window->getButtonBar();
    for (int i = 0; i < bar->getNumButtons(); ++i)
        if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == command)
            return bar->buttonClicked (button);
    ADD_FAILURE() << "no button for command " << command;
}

juce::String OperationsTest::lastError() const
{
    return errorSeen;
}

int OperationsTest::vesselWith (const std::string& label, double capacity, const std::vector<Wine>& wines)
{
    const int vessel = data.addVessel (label, capacity);
    for (auto& wine : wines)
        data.setStock (vessel, data.addWine (wine.sorta, wine.letnik), wine.volumen);
    return vessel;
}

int OperationsTest::type (int vessel, int variety, int letnik, int quality)
{
    const int typing = data.addTyping (variety, letnik, quality);
    data.setTyping (vessel, typing);
    return typing;
}

int OperationsTest::addAgent (const std::string& label)
{
    data.db.exec ("INSERT INTO sredstvo(oznaka,opis,tip,active) VALUES('" + label + "','',1023,1)");
    return std::stoi (data.db.value ("SELECT MAX(id) FROM sredstvo"));
}

KletnaOperacija* OperationsTest::openFilled (Filled operation)
{
    sorta rebula;
    rebula.id = data.rebula;
    KletnaOperacija* editor = nullptr;
    // The slot that takes the agent and the panel section that holds the typing differ by
    // operation: harvest uses these defaults, a transfer puts the agent in slot 5, and cellar work
    // has its typing in section 1.
    int agentSlot = 1, typingSection = 2;
    switch (operation)
    {
        case Filled::harvest:
        {
            const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
            auto* harvest = open<Trgatev>();
            harvest->setPosodaIDN (data.read (vessel), 1);
            harvest->getVarietyPicker()->setIDN (rebula);
            parcela plot;
            plot.id = 3;
            harvest->getPlotPicker()->setIDN (plot);
            harvest->grozdje = "300";
            harvest->most = 100.0;
            editor = harvest;
            break;
        }
        case Filled::transfer:
        {
            // The source holds 300 + 100 = 400 l, enough for the 100 l moved and the 8 l lost, and
            // its two vintages give the transfer more than one stock row to draw on.
            const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "300"}, {data.rebula, 2021, "100"}});
            const int target = data.addVessel ("V", 1000);
            auto* transfer = open<Pretok>();
            transfer->setPosodaIDN (data.read (source), 1);
            transfer->setPosodaIDN (data.read (target), 2);
            transfer->kolicina = 100.0;
            transfer->kalo = 8.0;
            editor = transfer;
            agentSlot = 5;
            break;
        }
        case Filled::cellarWork:
        {
            const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}, {data.rebula, 2021, "10"}});
            auto* work = open<VinskoOpravilo>();
            work->setPosodaIDN (data.read (vessel), 1);
            work->kalo = "1";
            editor = work;
            typingSection = 1;
            break;
        }
    }
    if (editor == nullptr)
        return nullptr;

    editor->ddv = 3;
    // The typing is entered after the vessel, since picking a vessel fills the typing rows and
    // would replace these values. The section is opened by hand because an untyped vessel leaves
    // it closed.
    editor->getPanel().setSectionOpen (typingSection, true);
    editor->getTypingPicker()->setIDN (rebula);
    editor->typingLetnik = "2024";
    sredstvo agent;
    agent.id = addAgent ("Sredstvo");
    editor->setSredstvoIDN (agent, agentSlot);
    editor->analysis.value[analiza::alkohol] = "12,5";
    return editor;
}

std::string OperationsTest::snapshot()
{
    std::string text;
    // These tables are compared by row count only, for example "kalo=0 "; a value changed within a
    // row shows up just for the stock, vessels and articles below.
    for (auto* table : {"glavna", "pretok", "kalo", "vinopravilo", "trgatev", "tipizacija", "prenosposode", "vino",
                        "sladkanje", "ciscenje", "kvasovke", "encimi", "zascita", "filtracija", "korekcija",
                        "stabilizacija", "maceracija", "analiza"})
        text += std::string (table) + "=" + std::to_string (data.count (table)) + " ";
    text += "zaloga[" + data.text ("SELECT posoda, vino, volumen FROM zaloga ORDER BY id") + "] ";
    text += "posoda[" + data.text ("SELECT id, tipizacija, cena, ddv FROM posoda ORDER BY id") + "] ";
    text += "artikel[" + data.text ("SELECT id, active FROM artikel ORDER BY id") + "]";
    return text;
}
