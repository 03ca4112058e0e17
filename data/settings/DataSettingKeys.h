#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the data layer reads (the database
    connection, the program's folders, the user and the company), for the
    readers, the defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct DataSettingKeys
{
    static inline const SettingKey dbhost{"dbhost"};
    static inline const SettingKey dbname{"dbname"};
    static inline const SettingKey dbpassword{"dbpassword"};
    static inline const SettingKey dbport{"dbport"};
    static inline const SettingKey dbuser{"dbuser"};
    static inline const SettingKey folderNw{"folder_nw"};
    static inline const SettingKey resourcespath{"resourcespath"};
};
