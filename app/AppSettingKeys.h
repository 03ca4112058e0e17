#pragma once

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
    static constexpr const char* lookAndFeel = "LookAndFeel";
    static constexpr const char* windowFrame = "WindowFrame";
    static constexpr const char* windowHeight = "WindowHeight";
    static constexpr const char* windowWidth = "WindowWidth";
    static constexpr const char* windowX = "WindowX";
    static constexpr const char* windowY = "WindowY";
    static constexpr const char* invoicesdir = "invoicesdir";
    static constexpr const char* loggerMode = "logger_mode";
    static constexpr const char* settingsVersion = "settings_version";
    static constexpr const char* updateFeedUrl = "update_feed_url";
    static constexpr const char* xmlAjpesFilledDir = "xml_ajpes_filled_dir";
};
