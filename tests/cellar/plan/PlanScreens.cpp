/*
 * Sets up and takes down the hooks through which a vessel widget opens its wine list, and builds,
 * paints and counts what the plan tests look at. A widget is made from the row the program's own
 * vessel query returns.
 */
#include "PlanScreens.h"

#include "tests/ui/DemoScreen.h"
#include "cellar/plan/PosodaColumns.h"
#include "ui/windows/MWManager.h"

void PlanScreenTest::SetUp()
{
    UiTest::SetUp();
    Posoda::setContentScreenMaker (
        [this] (const posoda& vessel)
        {
            listsOpened.push_back (vessel.id);
            return std::make_unique<DemoScreen> ("wines");
        });
}

void PlanScreenTest::TearDown()
{
    // The content maker captures this fixture and is held by Posoda statically, so it must go
    // before the fixture does.
    Posoda::setContentScreenMaker ({});
    Posoda::setIconSource ({});
    UiTest::TearDown();
}

std::unique_ptr<Posoda> PlanScreenTest::widget (int vessel, bool editable, juce::Component* owner)
{
    SQLtoXml rows;
    rows.sqlQueryDirect (PosodaColumns::vesselQuery() + " WHERE posoda.id=" + juce::String (vessel));
    ::klet cellar;
    cellar.id = 1;
    cellar.ime = "Klet A";
    cellar.active = true;
    return std::make_unique<Posoda> (owner, rows.getRow (0), cellar, editable);
}

juce::Image PlanScreenTest::painted (Posoda& vessel)
{
    juce::Image image (juce::Image::ARGB, vessel.getWidth(), vessel.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    vessel.paintEntireComponent (g, false);
    return image;
}

int PlanScreenTest::openWindows()
{
    // Asks for the manager without creating one; no manager counts as no windows.
    auto* manager = MWManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getNumActiveWindows() : 0;
}
