#include "ReportsScreens.h"

#include "Porocilo.h"

#include "app/MainScreens.h"

void registerReportsScreens()
{
    MainScreens::setScreen (10, [] { return std::make_unique<Porocilo>(); });
}
