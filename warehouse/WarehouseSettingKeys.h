#pragma once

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
    static constexpr const char* hrambaDdvizdelka = "Hramba:ddvizdelka";
    static constexpr const char* hrambaEnotaizdelka = "Hramba:enotaizdelka";
    static constexpr const char* hrambaTipizdelka = "Hramba:tipizdelka";
    static constexpr const char* skladisceGUIId = "SkladisceGUI:id";
    static constexpr const char* artikelSelColor = "artikel_sel_color";
    static constexpr const char* blagajnaid = "blagajnaid";
    static constexpr const char* oznakappId = "oznakapp.id";
};
