#pragma once

#include "data/settings/SettingKey.h"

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
    static inline const SettingKey bDrugo{"b_drugo"};
    static inline const SettingKey backgroundfile{"backgroundfile"};
    static inline const SettingKey fontsizeMm{"fontsize_mm"};
    static inline const SettingKey headerseparator{"headerseparator"};
    static inline const SettingKey logofile{"logofile"};
    static inline const SettingKey uporabnikdolgoime{"uporabnikdolgoime"};
};
