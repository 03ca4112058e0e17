#pragma once

/**
    The names of the settings that the windows kit reads, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct UiSettingKeys
{
    static constexpr const char* bDrugo = "b_drugo";
    static constexpr const char* backgroundfile = "backgroundfile";
    static constexpr const char* fontsizeMm = "fontsize_mm";
    static constexpr const char* headerseparator = "headerseparator";
    static constexpr const char* logofile = "logofile";
    static constexpr const char* uporabnikdolgoime = "uporabnikdolgoime";
};
