#pragma once

/**
    The names of the settings that the schema upgrades write (the default
    varieties), for the readers, the defaults (app/SettingsDefaults.cpp) and the
    settings pages (app/PropertiesMostrel.cpp and the main window's pages)
    alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that). A key that
    several folders read is named in the lowest of them, which all of them can
    include.
*/
struct UpgradeSettingKeys
{
    static constexpr const char* bBanka = "b_banka";
    static constexpr const char* bDavcna = "b_davcna";
    static constexpr const char* bIban = "b_iban";
    static constexpr const char* bMaticna = "b_maticna";
    static constexpr const char* sklicMode = "sklic_mode";
};
