/*
 * Supplies the "Logs" tab as a factory; each call returns a new LogsBox the caller owns.
 */
#include "CellarScreens.h"
#include "LogsBox.h"

void registerCellarScreens()
{
    MainScreens::setTab ("Logs", [] (juce::Component&) { return std::make_unique<LogsBox>(); });
}
