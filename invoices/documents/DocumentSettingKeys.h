#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the document windows and the cash register
    read, for the readers, the defaults (app/SettingsDefaults.cpp) and the
    settings pages (app/PropertiesMostrel.cpp and the main window's pages)
    alike: a key named here is spelled nowhere else
    (tests/scripts/settings_keys_test.py holds the tree to that). A key that
    several folders read is named in the lowest of them, which all of them can
    include.
*/
struct DocumentSettingKeys
{
    static inline const SettingKey cashFinalizeEnddate{"CashFinalize:enddate"};
    static inline const SettingKey cashFinalizeStartdate{"CashFinalize:startdate"};
    static inline const SettingKey pRacunNacindostave{"PRacun:nacindostave"};
    static inline const SettingKey pRacunNacinplacila{"PRacun:nacinplacila"};
    static inline const SettingKey pRacunTip{"PRacun:tip"};
    static inline const SettingKey pRacunZaporedna{"PRacun:zaporedna"};
    static inline const SettingKey prenosnicaNacindostave{"Prenosnica:nacindostave"};
    static inline const SettingKey prenosnicaZaporedna{"Prenosnica:zaporedna"};
    static inline const SettingKey qRacunDostava{"QRacun:dostava"};
    static inline const SettingKey qRacunKupec{"QRacun:kupec"};
    static inline const SettingKey qRacunNacindostave{"QRacun:nacindostave"};
    static inline const SettingKey qRacunNacinplacila{"QRacun:nacinplacila"};
    static inline const SettingKey qRacunTip{"QRacun:tip"};
    static inline const SettingKey qRacunZaporedna{"QRacun:zaporedna"};
    static inline const SettingKey nqbuttons{"nqbuttons"};
    static inline const SettingKey quickeditPasswordDigest{"quickedit_password_digest"};
};
