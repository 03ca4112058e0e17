#pragma once

#include "WarehouseFixture.h"

#include "tests/ui/DemoScreen.h"
#include "warehouse/Skladisce.h"
#include "warehouse/SkladisceEditor.h"

#include <memory>
#include <vector>

/** The opener of a plan window: declares its buttons and keeps the exit
    values of the window's reports. */
class PlanOpener : public juce::Component, public MostrelWindowSetup
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* window = dynamic_cast<MWindow*> (source))
            reports.push_back (window->getExitValue());
    }

    std::vector<int> reports;
};

/** Counts the change messages of a broadcaster. */
class PickCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++picks; }
    int picks = 0;
};

/** Warehouse plans, their lots and windows over a fresh database, each test
    without the plan settings of the test before. A double click on a lot
    opens a stand-in article manager (a DemoScreen) and records the lot. */
class PlanWindowsTest : public WarehouseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A lot of the article at a plan position (plan units). */
    int lotAt (int artikel, int skladisce, int x, int y, const std::string& stevilo = "0");

    /** A plan of the warehouse, made as the windows make it, with its items. */
    std::unique_ptr<Skladisce> planOf (int skladisce, bool editable, float zoom = 10.0f);

    /** The item of a lot on a plan, null when the plan does not show it. */
    static Artikel* itemOf (Skladisce* plan, int lot);

    /** The editor in a window of its own, as the main window opens it, with
        its first plan shown. */
    MostrelWindow* openEditor();

    static juce::MouseEvent left (juce::Component& c, juce::Point<int> at = {5, 5}, int clicks = 1)
    {
        return mouseEventAt (c, at, juce::ModifierKeys::leftButtonModifier, clicks);
    }

    /** A left press and release on a lot, and the messages they send. */
    void pressLot (Skladisce* plan, int lot);

    /** The component painted over white at its size. */
    static juce::Image painted (juce::Component& c);

    /** A column of a lot's row. */
    std::string lotColumn (int lot, const std::string& column);

    PlanOpener opener;
    std::vector<int> managersOpened; ///< lot ids the stand-in managers were made for
};
