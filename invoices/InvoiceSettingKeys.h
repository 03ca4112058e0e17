#pragma once

#include "data/settings/SettingKey.h"

/**
    The names of the settings that the invoices read, for the readers, the
    defaults (app/SettingsDefaults.cpp) and the settings pages
    (app/PropertiesMostrel.cpp and the main window's pages) alike: a key named
    here is spelled nowhere else (tests/scripts/settings_keys_test.py holds the
    tree to that). A key that several folders read is named in the lowest of
    them, which all of them can include.
*/
struct InvoiceSettingKeys
{
    static inline const SettingKey prostoAddArtikelDdvizdelka{"ProstoAddArtikel:ddvizdelka"};
    static inline const SettingKey racunId{"Racun:id"};
    static inline const SettingKey racunNacindostave{"Racun:nacindostave"};
    static inline const SettingKey racunNacinplacila{"Racun:nacinplacila"};
    static inline const SettingKey racunTip{"Racun:tip"};
    static inline const SettingKey racunZaporedna{"Racun:zaporedna"};
    static inline const SettingKey bFiksnaOpomba{"b_fiksna_opomba"};
    static inline const SettingKey bOpombaDomaci{"b_opomba_domaci"};
    static inline const SettingKey bOpombaDomaciPodpis{"b_opomba_domaci_podpis"};
    static inline const SettingKey bOpombaTuji{"b_opomba_tuji"};
    static inline const SettingKey bOpombaTujiPodpis{"b_opomba_tuji_podpis"};
    static inline const SettingKey blagajna{"blagajna"};
    static inline const SettingKey metodaObracuna{"metoda_obracuna"};
    static inline const SettingKey oznakapp{"oznakapp"};
    static inline const SettingKey racunDobavnicaMode{"racun_dobavnica_mode"};
    static inline const SettingKey racunKupecPozicija{"racun_kupec_pozicija"};
    static inline const SettingKey racunPopustMode{"racun_popust_mode"};
};
