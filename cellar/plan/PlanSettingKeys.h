#pragma once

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
    static constexpr const char* kletGUIId = "KletGUI:id";
    static constexpr const char* odprtoAddArtikelDdvizdelka = "OdprtoAddArtikel:ddvizdelka";
    static constexpr const char* posodaTip = "Posoda:tip";
    static constexpr const char* pretokCenavina = "Pretok:cenavina";
    static constexpr const char* vnoszalogLetnik = "vnoszalog:letnik";
};
