#pragma once

/**
    The names of the settings that printing reads, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings page (app/
    PropertiesMostrel.cpp) alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that).
*/
struct PrintSettingKeys
{
    /** The CUPS queue documents go to; empty for the system's default. */
    static constexpr const char* printer = "printer";
    /** The number of the serial port of the receipt printer in the port list. */
    static constexpr const char* receiptPort = "posprinterport";
    /** The page margins, in whole millimetres. */
    static constexpr const char* borderTop = "printbordertop";
    static constexpr const char* borderBottom = "printborderbottom";
    static constexpr const char* borderLeft = "printborderleft";
    static constexpr const char* borderRight = "printborderright";
    static constexpr const char* posprinterdevice = "posprinterdevice";
    static constexpr const char* tempfolder = "tempfolder";
};
