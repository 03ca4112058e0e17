#pragma once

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
    static constexpr const char* prostoAddArtikelDdvizdelka = "ProstoAddArtikel:ddvizdelka";
    static constexpr const char* racunId = "Racun:id";
    static constexpr const char* racunNacindostave = "Racun:nacindostave";
    static constexpr const char* racunNacinplacila = "Racun:nacinplacila";
    static constexpr const char* racunTip = "Racun:tip";
    static constexpr const char* racunZaporedna = "Racun:zaporedna";
    static constexpr const char* bFiksnaOpomba = "b_fiksna_opomba";
    static constexpr const char* bOpombaDomaci = "b_opomba_domaci";
    static constexpr const char* bOpombaDomaciPodpis = "b_opomba_domaci_podpis";
    static constexpr const char* bOpombaTuji = "b_opomba_tuji";
    static constexpr const char* bOpombaTujiPodpis = "b_opomba_tuji_podpis";
    static constexpr const char* blagajna = "blagajna";
    static constexpr const char* metodaObracuna = "metoda_obracuna";
    static constexpr const char* oznakapp = "oznakapp";
    static constexpr const char* racunDobavnicaMode = "racun_dobavnica_mode";
    static constexpr const char* racunKupecPozicija = "racun_kupec_pozicija";
    static constexpr const char* racunPopustMode = "racun_popust_mode";
};
