#pragma once

/**
    The names of the settings that the reports read, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct ReportSettingKeys
{
    static constexpr const char* porociloEnddate = "Porocilo:enddate";
    static constexpr const char* porociloStartdate = "Porocilo:startdate";
    static constexpr const char* porociloTip = "Porocilo:tip";
    static constexpr const char* porociloUsecalendar = "Porocilo:usecalendar";
};
