/*
 * Gives the main window a maker for each of its two settings tabs, so a page is built only when
 * its maker is called.
 */
#include "SettingsPages.h"

#include "PropertiesMostrel2.h"
#include "PropertiesMostrel3.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"

void registerSettingsPages()
{
    // The main window hands its own content to the makers of its tabs.
    MainScreens::setTab ("Uporabnik",
                         [] (juce::Component& content) {
                             // The cast is unchecked: the component handed in must be a
                             // MainContentComponent.
                             return std::make_unique<PropertiesMostrel2> (static_cast<MainContentComponent&> (content));
                         });
    MainScreens::setTab ("O programu",
                         [] (juce::Component& content) {
                             return std::make_unique<PropertiesMostrel3> (static_cast<MainContentComponent&> (content));
                         });
}
