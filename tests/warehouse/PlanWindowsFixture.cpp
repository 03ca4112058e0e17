#include "PlanWindowsFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "cellar/treatments/SkladisceRowFactory.h"
#include "data/settings/SettingsStore.h"
#include "warehouse/PrenosnicaFactory.h"
#include "warehouse/WarehouseSettingKeys.h"

void PlanWindowsTest::SetUp()
{
    WarehouseTest::SetUp();
    auto& settings = SettingsStore::current();
    for (const auto& key :
         {WarehouseSettingKeys::skladisceGUIId, CellarSettingKeys::dostavniplac, WarehouseSettingKeys::artikelSelColor,
          WarehouseSettingKeys::oznakappId, WarehouseSettingKeys::blagajnaid})
        settings.removeValue (key);
    // Zoom and scroll position are stored per id; clearing 0 to 19 covers tests whose ids stay
    // below 20.
    for (int id = 0; id < 20; ++id)
        for (auto* place : {"zoom.", "viewport.x.", "viewport.y."})
            settings.removeValue (SettingKey::composed ("SkladisceGUI", place + juce::String (id)));

    // The maker captures this test object, so it must not outlive it; TearDown sets it back to
    // null.
    Artikel::setManagerScreenMaker (
        [this] (const Hramba& lot)
        {
            managersOpened.push_back (lot.id);
            return std::make_unique<DemoScreen> ("manager");
        });
}

void PlanWindowsTest::TearDown()
{
    WarehouseTest::TearDown();
    Artikel::setManagerScreenMaker (nullptr);
    PrenosnicaFactory::installBrowser (nullptr);
    PrenosnicaFactory::installNote (nullptr);
    SkladisceRowFactory::install ({});
    MainScreens::clear();
}

int PlanWindowsTest::lotAt (int artikel, int skladisce, int x, int y, const std::string& stevilo)
{
    const int lot = addLot (artikel, skladisce, stevilo);
    db.exec ("UPDATE hramba SET pozx=" + std::to_string (x) + ",pozy=" + std::to_string (y)
             + " WHERE id=" + std::to_string (lot));
    return lot;
}

std::unique_ptr<Skladisce> PlanWindowsTest::planOf (int skladisce, bool editable, float zoom)
{
    ::skladisce record;
    record.id = skladisce;
    // Only the id of the record is filled in. Size and the editable flag are set before
    // createItems makes the items.
    auto plan = std::make_unique<Skladisce> (record, nullptr, zoom);
    plan->setBounds (0, 0, 600, 450);
    plan->editable = editable;
    plan->createItems();
    return plan;
}

Artikel* PlanWindowsTest::itemOf (Skladisce* plan, int lot)
{
    // A null plan is accepted and gives null, like a lot that is not on the plan.
    if (plan != nullptr)
        for (auto* item : plan->getItems())
            if (item->getHramba().id == lot)
                return item;
    return nullptr;
}

MostrelWindow* PlanWindowsTest::openEditor()
{
    // The opener keeps its buttons between calls, so opening the editor twice in one test would
    // otherwise declare them twice.
    opener.clearButtons();
    for (auto [label, command] : {std::pair{"Close", 0},
                                  {"Refresh", 12},
                                  {"PrenosButton", 13},
                                  {"PrenosButton2", 14},
                                  {"Edit", 3},
                                  {"Delete", 5},
                                  {"Insert", 6}})
        opener.addButton (juce::translate (label), command);
    auto* window =
        MostrelWindow::launchNormal (juce::translate ("Zaloge"), SkladisceEditor::launch(), nullptr, &opener);
    // Under a window manager the new window is framed and placed a while after
    // it maps: a test that moves or sizes it goes on once it stands still.
    for (int still = 0, turns = 0; window != nullptr && still < 3 && turns < 50; ++turns)
    {
        const auto before = window->getBounds();
        pump (60);
        still = window->getBounds() == before ? still + 1 : 0;
    }
    return window;
}

void PlanWindowsTest::pressLot (Skladisce* plan, int lot)
{
    auto* item = itemOf (plan, lot);
    ASSERT_NE (item, nullptr) << "lot " << lot << " is not on the plan";
    // The press and the release both go to the item directly, and pump then delivers the messages
    // they queued.
    item->mouseDown (left (*item));
    item->mouseUp (left (*item));
    pump();
}

juce::Image PlanWindowsTest::painted (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    // The image starts out transparent, so the white fill gives areas the component leaves
    // unpainted a known colour.
    g.fillAll (juce::Colours::white);
    c.paintEntireComponent (g, false);
    return image;
}

std::string PlanWindowsTest::lotColumn (int lot, const std::string& column)
{
    // The column text goes into the SELECT as it stands, so an SQL expression over the row works
    // too.
    return db.value ("SELECT " + column + " FROM hramba WHERE id=" + std::to_string (lot));
}
