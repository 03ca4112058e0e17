#pragma once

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
    static constexpr const char* cashFinalizeEnddate = "CashFinalize:enddate";
    static constexpr const char* cashFinalizeStartdate = "CashFinalize:startdate";
    static constexpr const char* pRacunNacindostave = "PRacun:nacindostave";
    static constexpr const char* pRacunNacinplacila = "PRacun:nacinplacila";
    static constexpr const char* pRacunTip = "PRacun:tip";
    static constexpr const char* pRacunZaporedna = "PRacun:zaporedna";
    static constexpr const char* prenosnicaNacindostave = "Prenosnica:nacindostave";
    static constexpr const char* prenosnicaZaporedna = "Prenosnica:zaporedna";
    static constexpr const char* qRacunDostava = "QRacun:dostava";
    static constexpr const char* qRacunKupec = "QRacun:kupec";
    static constexpr const char* qRacunNacindostave = "QRacun:nacindostave";
    static constexpr const char* qRacunNacinplacila = "QRacun:nacinplacila";
    static constexpr const char* qRacunTip = "QRacun:tip";
    static constexpr const char* qRacunZaporedna = "QRacun:zaporedna";
    static constexpr const char* nqbuttons = "nqbuttons";
    static constexpr const char* quickeditPasswordDigest = "quickedit_password_digest";
};
