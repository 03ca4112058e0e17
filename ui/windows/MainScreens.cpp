/*
 * Lets screens, tabs and settings rows be looked up by key, without the caller knowing the code
 * that builds them. Setters store a maker in one of three maps, replacing an earlier one under the
 * same key; getters return a copy.
 */
#include "MainScreens.h"

#include <map>

namespace
{
    struct Registry
    {
        std::map<int, MainScreens::ScreenMaker> screens;
        std::map<juce::String, MainScreens::TabMaker> tabs;
        std::map<juce::String, MainScreens::RowMaker> rows;
    };

    Registry& registry()
    {
        // Built on first use, so makers can be registered even during static initialisation.
        static Registry r;
        return r;
    }

    template <typename Map, typename Key> typename Map::mapped_type find (const Map& map, const Key& key)
    {
        // Uses find rather than operator[], so asking for an unknown key returns a
        // default-constructed maker and adds no entry.
        auto it = map.find (key);
        return it != map.end() ? it->second : typename Map::mapped_type();
    }
} // namespace

void MainScreens::setScreen (int id, ScreenMaker maker)
{
    registry().screens[id] = std::move (maker);
}
MainScreens::ScreenMaker MainScreens::getScreen (int id)
{
    return find (registry().screens, id);
}
void MainScreens::setTab (const juce::String& key, TabMaker maker)
{
    registry().tabs[key] = std::move (maker);
}
MainScreens::TabMaker MainScreens::getTab (const juce::String& key)
{
    return find (registry().tabs, key);
}
void MainScreens::setSettingsRow (const juce::String& key, RowMaker maker)
{
    registry().rows[key] = std::move (maker);
}
MainScreens::RowMaker MainScreens::getSettingsRow (const juce::String& key)
{
    return find (registry().rows, key);
}

void MainScreens::clear()
{
    registry() = {};
}
