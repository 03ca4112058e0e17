#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the treatments and bottling read, for the
    readers, the defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct TreatmentSettingKeys
{
    static inline const SettingKey serijaKvaliteta{"Serija:kvaliteta"};
    static inline const SettingKey serijaModel{"Serija:model"};
    static inline const SettingKey serijaOznaka{"Serija:oznaka"};
    static inline const SettingKey serijaAddArtikelCenaizdelka{"SerijaAddArtikel:cenaizdelka"};
    static inline const SettingKey serijaAddArtikelDdvizdelka{"SerijaAddArtikel:ddvizdelka"};
};
