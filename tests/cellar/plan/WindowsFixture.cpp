/*
 * Drives the cellar windows the way a user does, with real buttons and mouse events. Set-up and
 * tear-down wrap those of PlanScreenTest and drop what outlives a single test. The helpers then
 * open the editor, press its buttons by command number and press vessels found by id.
 */
#include "WindowsFixture.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "partners/DDV.h"
#include "ui/windows/Gumbi.h"

void PlanWindowTest::SetUp()
{
    PlanScreenTest::SetUp();
    // The VAT table is read once per program; every test has a database of its own.
    delete DDV::getInstance();

    // The plan windows remember the cellar, zoom and view of the test before.
    auto& settings = SettingsStore::current();
    settings.removeValue (PlanSettingKeys::kletGUIId);
    for (int id = 0; id < 10; ++id)
        for (auto* place : {"zoom.", "viewport.x.", "viewport.y."})
            settings.removeValue (SettingKey::composed ("KletGUI", place + juce::String (id)));
}

void PlanWindowTest::TearDown()
{
    PlanScreenTest::TearDown();
    delete DDV::getInstance();
}

MostrelWindow* PlanWindowTest::openEditor()
{
    opener.clearButtons();
    for (auto [label, command] : {std::pair{"Close", 0}, {"Refresh", 12}, {"Edit", 3}, {"Delete", 5}, {"Insert", 6}})
        opener.addButton (juce::translate (label), command);
    auto* window = MostrelWindow::launchNormal (juce::translate ("Kleti"), KletEditor::launch(), nullptr, &opener);
    // Messages posted by the launch are handled before the caller sees the window.
    pump();
    return window;
}

void PlanWindowTest::click (MWindow* window, int command)
{
    // The window must be a MostrelWindow, since the cast result is used unchecked.
    auto* bar = dynamic_cast<MostrelWindow*> (window)->getButtonBar();
    for (int i = 0; i < bar->getNumButtons(); ++i)
        if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == command)
            return bar->buttonClicked (button);
    ADD_FAILURE() << "no button for command " << command;
}

Posoda* PlanWindowTest::widgetOf (Klet* plan, int vessel)
{
    // A null plan gives null, just like a vessel that is not shown.
    if (plan != nullptr)
        for (auto* w : plan->getPosode())
            if (w->getPosoda().id == vessel)
                return w;
    return nullptr;
}

void PlanWindowTest::pressVessel (Klet* plan, int vessel)
{
    auto* w = widgetOf (plan, vessel);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE (w, nullptr) << "vessel " << vessel << " is not on the plan";
    w->mouseDown (left (*w));
    w->mouseUp (left (*w));
    pump();
}
