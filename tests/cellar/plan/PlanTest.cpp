/*
 * Tests a cellar plan as a whole: loading its vessels, sizing, selecting, placing a new vessel and
 * writing positions. The tests load a plan from the database through loaded(), act on it or on its
 * vessel widgets, then compare the widgets, the change messages and the stored rows. A position
 * passes from the widget's pixels to plan units and on to the database, with the widget's moved
 * flag marking what is still to be written.
 */
#include "PlanScreens.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestCellar.h"

namespace
{
    using CellarPlan = PlanScreenTest;

    /** The plan of a cellar with its vessels loaded. */
    std::unique_ptr<Klet> loaded (int cellar, KletGUI& window, bool editable, float zoom = 10.0f)
    {
        auto plan = std::make_unique<Klet> (cellar, &window, zoom);
        plan->setSize (600, 450);
        plan->editable = editable;
        plan->reloadPosode();
        return plan;
    }

    // The widget stays the plan's; null means that the plan shows no such vessel.
    Posoda* widgetOf (Klet& plan, int vessel)
    {
        for (auto* w : plan.getPosode())
            if (w->getPosoda().id == vessel)
                return w;
        return nullptr;
    }
} // namespace

TEST_F (CellarPlan, thePlanIsSizedToItsVesselsAndFollowsTheZoom)
{
    for (double x : {0.0, 150.0, 300.0})
        data.addVessel ("B" + std::to_string ((int) x), 1000, 1, x, 0, (int) x / 150);

    const auto plan = loaded (1, window, true);
    EXPECT_EQ (plan->getName(), "Klet");
    EXPECT_EQ (plan->getKletIme(), "Klet A");
    EXPECT_EQ (plan->getPosode().size(), 3);
    EXPECT_EQ (plan->getLocalBounds(), juce::Rectangle<int> (0, 0, 420, 120));

    // At zoom 10 a plan unit is one pixel, and the size is the vessels' extent plus 20: 300 + 100
    // + 20 = 420. Zoom 5 halves the extent but not the 20, so 400 becomes 200 + 20 = 220.
    plan->setZoom (5.0f);
    EXPECT_EQ (plan->getLocalBounds(), juce::Rectangle<int> (0, 0, 220, 70));

    // A zoom of nought or less is logged and ignored; zoom, vessel bounds and plan size stay as
    // they were at 5.
    for (float refused : {0.0f, -1.0f})
    {
        const auto before = plan->getPosode()[2]->getBounds();
        plan->setZoom (refused);
        EXPECT_EQ (plan->getZoom(), 5.0f);
        EXPECT_EQ (plan->getPosode()[2]->getBounds(), before);
        EXPECT_EQ (plan->getLocalBounds(), juce::Rectangle<int> (0, 0, 220, 70));
    }
    EXPECT_TRUE (log.contains ("ERROR zoom je 0.000000e+00"));
    EXPECT_TRUE (log.contains ("ERROR zoom je -1.000000e+00"));
}

TEST_F (CellarPlan, afterLoadingTheLastVesselIsSelectedAndStackedByItsIndex)
{
    struct Case
    {
        const char* name;
        int cellar;
        std::vector<int> pozz;
        int selectedChild; // where the selected vessel lies among the children
    };
    // The second case gets a cellar of its own, as the vessels of the first stay in the database.
    TestCellar (data.db, "Klet C").id (3).insert();
    const Case cases[] = {
        {"stacked 0, 1, 2", 1, {0, 1, 2}, 2},
        {"all at 0: each later vessel goes below", 3, {0, 0, 0}, 0},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (size_t i = 0; i < c.pozz.size(); ++i)
            data.addVessel ("V" + std::to_string (i), 1000, c.cellar, 120.0 * (double) i, 0, c.pozz[i]);

        const auto plan = loaded (c.cellar, window, false);
        ASSERT_EQ (plan->getPosode().size(), 3);
        EXPECT_FALSE (plan->noSelection);
        EXPECT_EQ (plan->selected, plan->getPosode().getLast());
        EXPECT_EQ (plan->getSelectedPosoda().id, plan->getPosode().getLast()->getPosoda().id);
        for (auto* vessel : plan->getPosode())
            EXPECT_EQ (vessel->selected, vessel == plan->selected);
        // Selecting does not raise a vessel: with equal indices the last one loaded lies at the
        // bottom, child 0, and stays there while selected.
        EXPECT_EQ (plan->getIndexOfChildComponent (plan->selected), c.selectedChild);
    }
}

TEST_F (CellarPlan, aPressOnAVesselSelectsItAndTellsTheWindowOnce)
{
    const int first = data.addVessel ("B1", 1000, 1, 0, 0, 0);
    const int second = data.addVessel ("B2", 1000, 1, 150, 0, 1);
    const auto plan = loaded (1, window, false);
    MessageCounter windowSide;
    plan->addChangeListener (&windowSide);

    auto* b1 = widgetOf (*plan, first);
    auto* b2 = widgetOf (*plan, second);
    ASSERT_EQ (plan->selected, b2);

    // JUCE delivers change messages later and merges those still waiting, so pump() follows before
    // the count; two presses without it between them could count as one.
    b1->mouseDown (left (*b1));
    pump();
    EXPECT_EQ (plan->selected, b1);
    EXPECT_TRUE (b1->selected);
    EXPECT_FALSE (b2->selected);
    EXPECT_EQ (windowSide.messages, 1);
    EXPECT_EQ (plan->getSelectedPosoda().oznaka, "B1");

    b1->mouseDown (left (*b1));
    pump();
    EXPECT_TRUE (b1->selected) << "pressing the selected vessel again leaves it selected";
    // Pressing the selected vessel again still tells the window, hence the second message.
    EXPECT_EQ (windowSide.messages, 2);

    b2->mouseDown (mouseEventAt (*b2, {5, 5}, juce::ModifierKeys::rightButtonModifier));
    plan->mouseDown (left (*plan, {500, 400}));
    plan->mouseUp (left (*plan, {500, 400}));
    pump();
    EXPECT_EQ (plan->selected, b1) << "a right press and a press on the background select nothing";
    EXPECT_EQ (windowSide.messages, 2);

    // The counter is declared after the plan and so destroyed before it; it has to be taken off
    // first.
    plan->removeChangeListener (&windowSide);
}

// The new vessel goes 10 pixels beyond the arrangement on its shorter side. Others reaching 400
// right and 100 down put it below, at y = 100 + 10; 200 right and 300 down put it to the right, at
// x = 200 + 10. At zoom 5 the 100 down are 50 pixels, so it lands at pixel (10, 60), stored as
// (20, 120) in plan units.
TEST_F (CellarPlan, aNewVesselGoesBelowAWideArrangementAndRightOfATallOne)
{
    struct Case
    {
        const char* name;
        float zoom;
        std::vector<juce::Point<double>> others; // plan units
        juce::Point<int> placed;                 // pixels
        juce::Point<double> stored;              // plan units
    };
    const Case cases[] = {
        {"400 right and 100 down", 10.0f, {{300, 0}}, {10, 110}, {10, 110}},
        {"200 right and 300 down", 10.0f, {{100, 200}}, {210, 10}, {210, 10}},
        {"the first vessel of the cellar", 10.0f, {}, {110, 10}, {110, 10}},
        {"at zoom 5", 5.0f, {{300, 0}}, {10, 60}, {20, 120}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Vessels left from the previous case would widen the arrangement and shift the expected
        // place.
        data.db.exec ("DELETE FROM posoda");
        for (auto& at : c.others)
            data.addVessel ("S", 1000, 1, at.x, at.y, 1);
        const int added = data.addVessel ("NEW", 1000, 1, 0, 0, 0);

        const auto plan = loaded (1, window, true, c.zoom);
        auto* vessel = widgetOf (*plan, added);
        const int index = plan->placeNewPosoda (added);
        EXPECT_EQ (index, plan->getPosode().indexOf (vessel));
        EXPECT_EQ (vessel->getPosition(), c.placed);
        EXPECT_FALSE (vessel->moved) << "written at once";
        EXPECT_EQ (data.text ("SELECT pozx, pozy FROM posoda WHERE id=" + std::to_string (added)),
                   juce::String (c.stored.x).toStdString() + ":" + juce::String (c.stored.y).toStdString());
    }

    const auto plan = loaded (1, window, true);
    // An id that is not on the plan yields -1 instead of an index.
    EXPECT_EQ (plan->placeNewPosoda (9999), -1);
}

TEST_F (CellarPlan, aCellarWithoutVesselsOrWithoutAnIdShowsAnEmptyPlan)
{
    data.db.exec ("UPDATE klet SET active=0 WHERE id=2");
    data.addVessel ("gone", 1000, 2);
    data.db.exec ("UPDATE posoda SET active=0");

    struct Case
    {
        const char* name;
        int cellar;
        bool box;
    };
    const Case cases[] = {{"only a deleted vessel, in a deleted cellar", 2, false}, {"no cellar id", -1, true}};
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made anew for each case and before the plan loads, so the boxes counted are the ones
        // this load shows. A missing cellar id brings a box, a deleted cellar does not.
        ScriptedDialogs boxes;
        const auto plan = loaded (c.cellar, window, true);
        EXPECT_TRUE (plan->noSelection);
        EXPECT_EQ (plan->selected, nullptr);
        EXPECT_EQ (plan->getNumChildComponents(), 0);
        EXPECT_EQ (plan->getKletIme(), "");
        ASSERT_EQ (boxes.getShown().size(), c.box ? 1u : 0u);
        if (c.box)
        {
            const auto& shown = boxes.getShown()[0];
            EXPECT_EQ (shown.kind, DialogScript::Kind::message);
            EXPECT_EQ (shown.title, TRANS ("Napaka"));
            EXPECT_EQ (shown.text, TRANS ("Error occured: ") + "Error loading data from klet. ID of klet is -1");
        }
    }
}

TEST_F (CellarPlan, aPickerWritesNoPositionsAndTheEditorDeletesItsCellar)
{
    const int id = data.addVessel ("B1", 1000, 1, 150, 40);
    const auto picker = loaded (1, window, false);
    auto* vessel = widgetOf (*picker, id);
    // Puts the widget by hand into the state a drag leaves, so that what stops the write is the
    // plan not being editable. The call still returns true and logs a warning, and the row keeps
    // 150:40.
    vessel->setTopLeftPosition (300, 300);
    vessel->setPlanPosition (300, 300, 10.0f);
    vessel->moved = true;
    EXPECT_TRUE (picker->updateNewPositionsToDB());
    EXPECT_TRUE (log.contains ("WARNING: Can't edit in viewer mode!"));
    EXPECT_EQ (data.text ("SELECT pozx, pozy FROM posoda"), "150:40");

    const auto editor = loaded (1, window, true);
    // Deleting sets the cellar's active flag and keeps its row, which is why the same call can
    // bring it back.
    EXPECT_TRUE (editor->setActive (false));
    EXPECT_EQ (data.text ("SELECT active FROM klet WHERE id=1"), "0");
    EXPECT_TRUE (editor->setActive (true));
    EXPECT_EQ (data.text ("SELECT active FROM klet WHERE id=1"), "1");
}

TEST_F (CellarPlan, aRefusedPositionWriteIsReportedAndKeepsTheMoveForTheNextWrite)
{
    const int id = data.addVessel ("B1");
    const auto plan = loaded (1, window, true);
    auto* vessel = widgetOf (*plan, id);
    vessel->setTopLeftPosition (70, 20);
    // Releasing the mouse takes over the new place and marks the vessel as moved; without it there
    // would be nothing to write.
    vessel->mouseUp (left (*vessel));

    data.refuse ("posoda", "UPDATE");
    EXPECT_FALSE (plan->updateNewPositionsToDB());
    EXPECT_TRUE (vessel->moved) << "the user's drag is not lost";
    EXPECT_TRUE (vessel->getLastError().isNotEmpty());

    data.db.exec ("DROP TRIGGER refuse_posoda_UPDATE");
    // No second drag is needed: the moved flag survived the refusal, so this call writes the same
    // 70:20 and then clears it.
    EXPECT_TRUE (plan->updateNewPositionsToDB());
    EXPECT_FALSE (vessel->moved);
    EXPECT_EQ (data.text ("SELECT pozx, pozy FROM posoda"), "70:20");
}
