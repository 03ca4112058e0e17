#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the schema upgrades read and write (the
    company, the business register's address, the default varieties), for the
    readers, the defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that). A key that
    several folders read is named in the lowest of them, which all of them can
    include.
*/
struct UpgradeSettingKeys
{
    static inline const SettingKey ajpesUrl{"ajpes_url"};
    static inline const SettingKey bBanka{"b_banka"};
    static inline const SettingKey bDavcna{"b_davcna"};
    static inline const SettingKey bDrzava{"b_drzava"};
    static inline const SettingKey bEmail{"b_email"};
    static inline const SettingKey bFax{"b_fax"};
    static inline const SettingKey bFirma{"b_firma"};
    static inline const SettingKey bHisna{"b_hisna"};
    static inline const SettingKey bIban{"b_iban"};
    static inline const SettingKey bKraj{"b_kraj"};
    static inline const SettingKey bMaticna{"b_maticna"};
    static inline const SettingKey bMobi{"b_mobi"};
    static inline const SettingKey bPodjetje{"b_podjetje"};
    static inline const SettingKey bPosta{"b_posta"};
    static inline const SettingKey bPostna{"b_postna"};
    static inline const SettingKey bTelefon{"b_telefon"};
    static inline const SettingKey bUlica{"b_ulica"};
    static inline const SettingKey bWeb{"b_web"};
    static inline const SettingKey beloBrezOznakeId{"belo_brez_oznake_id"};
    static inline const SettingKey beloBrezOznakeSorta{"belo_brez_oznake_sorta"};
    static inline const SettingKey rdeceBrezOznakeId{"rdece_brez_oznake_id"};
    static inline const SettingKey rdeceBrezOznakeSorta{"rdece_brez_oznake_sorta"};
    static inline const SettingKey sklicMode{"sklic_mode"};
};
