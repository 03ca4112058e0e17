#include "CellarScreens.h"
#include "LogsBox.h"

void registerCellarScreens()
{
    MainScreens::setTab ("Logs", [] (MainContentComponent&) { return std::make_unique<LogsBox>(); });
}
