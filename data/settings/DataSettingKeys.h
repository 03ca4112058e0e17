#pragma once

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
    static constexpr const char* dbhost = "dbhost";
    static constexpr const char* dbname = "dbname";
    static constexpr const char* dbpassword = "dbpassword";
    static constexpr const char* dbport = "dbport";
    static constexpr const char* dbuser = "dbuser";
    static constexpr const char* folderNw = "folder_nw";
    static constexpr const char* resourcespath = "resourcespath";
};
