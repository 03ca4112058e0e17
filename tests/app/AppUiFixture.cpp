/*
 * Resets the look and the screen registry around each screen test; the look goes last, once
 * windows and screens have stopped using it.
 */
#include "AppUiFixture.h"

#include "ui/windows/MainScreens.h"
#include "app/PropertiesMostrel.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MWManager.h"

void AppUiTest::SetUp()
{
    LookAndFeel_Mostrel::setDpiOverride (96.0f);
    MainScreens::clear();
}

void AppUiTest::TearDown()
{
    // Windows are finished from the last to the first, so indices still to come stay valid.
    if (auto* manager = MWManager::getInstanceWithoutCreating())
        for (int n = manager->getNumActiveWindows(); --n >= 0;)
            manager->finishWindow (manager->getActiveWindow (n), 0);
    pump (60);
    MainScreens::clear();
    PropertiesMostrel::releaseStartLook();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void AppUiTest::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
