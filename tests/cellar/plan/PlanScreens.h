#pragma once

#include "PlanFixture.h"

#include "cellar/plan/Klet.h"
#include "cellar/plan/KletGUI.h"
#include "tests/ui/UiFixture.h"

#include <memory>
#include <vector>

/** The plan window's content as the plan and its vessels see it: it counts
    the requests to store moved vessels. */
class PlanWindow : public KletGUI
{
public:
    void savePositions() override { ++saved; }
    void editKlet() override {}
    void addKlet() override {}
    int saved = 0;
};

/** Counts the change messages of a broadcaster. */
class MessageCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};

/** Vessel widgets and plans in the program's look over a fresh database; a
    double click opens a stand-in wine list (a DemoScreen) and records the
    vessel it was made for. */
class PlanScreenTest : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The widget of a stored vessel, in cellar 1, owned by the caller. */
    std::unique_ptr<Posoda> widget (int vessel, bool editable, juce::Component* owner = nullptr);

    /** The widget painted over white at its size. */
    static juce::Image painted (Posoda& vessel);

    static juce::MouseEvent left (juce::Component& c, juce::Point<int> at = {5, 5}, int clicks = 1)
    {
        return mouseEventAt (c, at, juce::ModifierKeys::leftButtonModifier, clicks);
    }

    /** The number of ordinary windows open. */
    static int openWindows();

    PlanData data;
    PlanWindow window;
    std::vector<int> listsOpened; ///< vessel ids the stand-in wine lists were made for
};
