#pragma once

#include "data/settings/SettingKey.h"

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
    static inline const SettingKey porociloEnddate{"Porocilo:enddate"};
    static inline const SettingKey porociloStartdate{"Porocilo:startdate"};
    static inline const SettingKey porociloTip{"Porocilo:tip"};
    static inline const SettingKey porociloUsecalendar{"Porocilo:usecalendar"};
};
