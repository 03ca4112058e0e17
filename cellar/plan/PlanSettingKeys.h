#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the cellar plans and vessels read, for the
    readers, the defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct PlanSettingKeys
{
    static inline const SettingKey kletGUIId{"KletGUI:id"};
    static inline const SettingKey odprtoAddArtikelCenaizdelka{"OdprtoAddArtikel:cenaizdelka"};
    static inline const SettingKey odprtoAddArtikelDdvizdelka{"OdprtoAddArtikel:ddvizdelka"};
    static inline const SettingKey posodaTip{"Posoda:tip"};
    static inline const SettingKey pretokCenavina{"Pretok:cenavina"};
    static inline const SettingKey trgatevCenamosta{"Trgatev:cenamosta"};
    static inline const SettingKey vnoszalogLetnik{"vnoszalog:letnik"};
};
