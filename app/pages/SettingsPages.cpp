#include "SettingsPages.h"

#include "PropertiesMostrel2.h"
#include "PropertiesMostrel3.h"

#include "app/MainScreens.h"

void registerSettingsPages()
{
    MainScreens::setTab ("Uporabnik",
                         [] (MainContentComponent& content) { return std::make_unique<PropertiesMostrel2> (content); });
    MainScreens::setTab ("O programu",
                         [] (MainContentComponent& content) { return std::make_unique<PropertiesMostrel3> (content); });
}
