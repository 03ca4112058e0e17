#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that printing reads, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings page (app/
    PropertiesMostrel.cpp) alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that).
*/
struct PrintSettingKeys
{
    /** The CUPS queue documents go to; empty for the system's default. */
    static inline const SettingKey printer{"printer"};
    /** The number of the serial port of the receipt printer in the port list. */
    static inline const SettingKey receiptPort{"posprinterport"};
    /** The page margins, in whole millimetres. */
    static inline const SettingKey borderTop{"printbordertop"};
    static inline const SettingKey borderBottom{"printborderbottom"};
    static inline const SettingKey borderLeft{"printborderleft"};
    static inline const SettingKey borderRight{"printborderright"};
    static inline const SettingKey posprinterdevice{"posprinterdevice"};
    static inline const SettingKey tempfolder{"tempfolder"};
};
