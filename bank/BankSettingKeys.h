#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the bank import and the business register's
    lookup read, for the readers, the defaults (app/SettingsDefaults.cpp) and
    the settings pages (app/PropertiesMostrel.cpp and the main window's pages)
    alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that). A key that
    several folders read is named in the lowest of them, which all of them can
    include.
*/
struct BankSettingKeys
{
    static inline const SettingKey bankaManagerEnddate{"BankaManager:enddate"};
    static inline const SettingKey bankaManagerStartdate{"BankaManager:startdate"};
    static inline const SettingKey bankaManagerTip{"BankaManager:tip"};
    static inline const SettingKey bankaManagerUsecalendar{"BankaManager:usecalendar"};
    static inline const SettingKey ajpesPassword{"ajpes_password"};
    static inline const SettingKey ajpesUsername{"ajpes_username"};
    static inline const SettingKey xmlAjpesReplyDir{"xml_ajpes_reply_dir"};
};
