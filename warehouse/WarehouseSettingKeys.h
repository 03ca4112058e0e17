#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the warehouse reads, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct WarehouseSettingKeys
{
    static inline const SettingKey hrambaDdvizdelka{"Hramba:ddvizdelka"};
    static inline const SettingKey hrambaEnotaizdelka{"Hramba:enotaizdelka"};
    static inline const SettingKey hrambaTipizdelka{"Hramba:tipizdelka"};
    static inline const SettingKey skladisceGUIId{"SkladisceGUI:id"};
    static inline const SettingKey artikelSelColor{"artikel_sel_color"};
    static inline const SettingKey blagajnaid{"blagajnaid"};
    static inline const SettingKey oznakappId{"oznakapp.id"};
};
