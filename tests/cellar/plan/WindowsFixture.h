#pragma once

#include "PlanScreens.h"

#include "cellar/plan/KletEditor.h"
#include "ui/windows/MostrelWindow.h"

#include <vector>

/** The opener of a plan window: declares its buttons and keeps the exit
    values of the window's reports. */
class Opener : public juce::Component, public MostrelWindowSetup
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* window = dynamic_cast<MWindow*> (source))
            reports.push_back (window->getExitValue());
    }

    std::vector<int> reports;
};

/** The cellar windows and forms over the fresh database of PlanData (cellars
    1 "Klet A" and 2 "Klet B"), each test with its own settings store. */
class PlanWindowTest : public PlanScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The editor in a window of its own, as the main window opens it, with
        the first plan shown. */
    MostrelWindow* openEditor();

    /** The form window the editor has open, and its form. */
    template <typename Form> Form* formOf (KletEditor& editor)
    {
        auto* window = editor.childWindow.get();
        return window != nullptr ? dynamic_cast<Form*> (window->getWindowAction()) : nullptr;
    }

    template <typename Screen> static Screen* screenOf (MWindow* window)
    {
        return window != nullptr ? dynamic_cast<Screen*> (window->getWindowAction()) : nullptr;
    }

    /** Clicks the button of that command in the window's bar. */
    static void click (MWindow* window, int command);

    /** The widget of a vessel on a plan, null when the plan does not show it. */
    static Posoda* widgetOf (Klet* plan, int vessel);

    /** A left press on a vessel of the plan, and the messages it sends. */
    void pressVessel (Klet* plan, int vessel);

    Opener opener;
};
