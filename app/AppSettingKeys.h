#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the application, its main window and its
    settings pages read, for the readers, the defaults
    (app/SettingsDefaults.cpp) and the settings pages (app/PropertiesMostrel.cpp
    and the main window's pages) alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that). A key that
    several folders read is named in the lowest of them, which all of them can
    include.
*/
struct AppSettingKeys
{
    static inline const SettingKey lookAndFeel{"LookAndFeel"};
    static inline const SettingKey windowFrame{"WindowFrame"};
    static inline const SettingKey windowHeight{"WindowHeight"};
    static inline const SettingKey windowWidth{"WindowWidth"};
    static inline const SettingKey windowX{"WindowX"};
    static inline const SettingKey windowY{"WindowY"};
    static inline const SettingKey invoicesdir{"invoicesdir"};
    static inline const SettingKey loggerMode{"logger_mode"};
    static inline const SettingKey settingsVersion{"settings_version"};
    static inline const SettingKey updateFeedUrl{"update_feed_url"};
    static inline const SettingKey xmlAjpesFilledDir{"xml_ajpes_filled_dir"};
};
