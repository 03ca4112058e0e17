#pragma once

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
    static constexpr const char* bankaManagerEnddate = "BankaManager:enddate";
    static constexpr const char* bankaManagerStartdate = "BankaManager:startdate";
    static constexpr const char* bankaManagerTip = "BankaManager:tip";
    static constexpr const char* bankaManagerUsecalendar = "BankaManager:usecalendar";
    static constexpr const char* ajpesPassword = "ajpes_password";
    static constexpr const char* ajpesUrl = "ajpes_url";
    static constexpr const char* ajpesUsername = "ajpes_username";
    static constexpr const char* bPodjetje = "b_podjetje";
    static constexpr const char* xmlAjpesReplyDir = "xml_ajpes_reply_dir";
};
