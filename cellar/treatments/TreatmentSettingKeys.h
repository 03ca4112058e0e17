#pragma once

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
    static constexpr const char* serijaKvaliteta = "Serija:kvaliteta";
    static constexpr const char* serijaModel = "Serija:model";
    static constexpr const char* serijaOznaka = "Serija:oznaka";
    static constexpr const char* serijaAddArtikelCenaizdelka = "SerijaAddArtikel:cenaizdelka";
    static constexpr const char* serijaAddArtikelDdvizdelka = "SerijaAddArtikel:ddvizdelka";
};
