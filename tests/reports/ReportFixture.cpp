#include "ReportFixture.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestPartner.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestCellar.h"

int ReportTest::vatRateOfKind (int kind)
{
    static const int rates[] = {0, 7, 3, 4, 6, 5, 11, 12};
    return juce::isPositiveAndBelow (kind, 8) ? rates[kind] : 0;
}

int ReportTest::addPartner (const std::string& name, const std::string& country, const std::string& taxNumber,
                            int taxKind)
{
    return TestPartner (db, name)
        .dolgoime (name + " d.o.o.")
        .naselje ("Kraj")
        .sql ("drzava", country)
        .davcna (taxNumber)
        .tipdavka (taxKind)
        .tipstranke (31)
        .insert();
}

int ReportTest::addDocument (int tip, int metoda, int partner, const std::string& dateColumn, const std::string& date,
                             int status)
{
    return TestDocument (db)
        .tip (tip)
        .metoda (metoda)
        .status (status)
        .kupec (partner)
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2026)
        .datum (date)
        .set (dateColumn, date)
        .insert();
}

void ReportTest::addLine (int document, const std::string& kolicina, const std::string& cena, int kind)
{
    TestDocument::freeLine (db, document).kolicina (kolicina).cena (cena).ddv (vatRateOfKind (kind)).insert();
}

void ReportTest::SetUp()
{
    UiTest::SetUp();
    auto country = [] (const char* code)
    { return "(SELECT id FROM drzava WHERE kratica='" + std::string (code) + "')"; };

    company = addPartner ("Vinarstvo Mostrel", "185", "SI 12345678", 1);
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, company);
    home = addPartner ("Gostilna Doma", "185", "SI 87654321", 1);
    euRegistered = addPartner ("Weinhaus Wien", country ("AT"), "ATU12345678", 1);
    euUnregistered = addPartner ("Obrt Zagreb", country ("HR"), "", 0);
    outsideEu = addPartner ("Wine Shop NY", country ("US"), "", 0);
    // A partner of an older database whose country row is gone.
    db.exec ("SET FOREIGN_KEY_CHECKS=0");
    noCountry = addPartner ("Brez Drzave", "0", "", 0);
    db.exec ("SET FOREIGN_KEY_CHECKS=1");

    db.exec ("INSERT INTO fubprem (taxnumber, oznakapp, prijava, tip, mesto, active) "
             "VALUES ('12345678', 'PP1', 1, 'A', 'Kraj', 1)");
    premises = lastId();
    db.exec ("INSERT INTO blagajna (oznaka, opis, prostor) VALUES ('B1', 'Prodajalna', " + std::to_string (premises)
             + ")");
    registerA = lastId();
    db.exec ("INSERT INTO blagajna (oznaka, opis, prostor) VALUES ('B2', 'Sejem', " + std::to_string (premises) + ")");
    registerB = lastId();

    cellarA = TestCellar (db, "Stara klet").insert();
    cellarB = TestCellar (db, "Nova klet").insert();
    db.exec ("INSERT INTO skladisce (ime) VALUES ('Prodajni prostor')");
    warehouse = lastId();

    // Method 0, the sum of per-line rounded VAT:
    //   2 x 10.00 at 22 %: net 20.00, VAT 4.40
    //   3 x 0.35 at 9.5 %: net 1.05, VAT 0.09975 -> 0.10
    int d = addDocument (0, 0, home, "datumopravila", "2026-03-10 10:00:00");
    addLine (d, "2", "10.00", 1);
    addLine (d, "3", "0.35", 2);
    figures.push_back ({d, 0, 0, "21.05", "4.50", "25.55"});

    // Method 1, the rounded sum of unrounded line VAT:
    //   1 x 100.00, EU supply: net 100.00, VAT 0
    //   7 x 0.33 at 22 %: net 2.31, VAT 0.5082
    //   VAT 0.5082 -> 0.51
    d = addDocument (0, 1, euRegistered, "datumopravila", "2026-03-20 09:30:00");
    addLine (d, "1", "100.00", 4);
    addLine (d, "7", "0.33", 1);
    figures.push_back ({d, 0, 1, "102.31", "0.51", "102.82"});

    // Method 2, VAT rounded per rate:
    //   1 x 0.06 at 22 % three times: net 0.18, VAT of the rate 0.0396 -> 0.04
    //     (per line 0.0132 -> 0.01, which method 0 would sum to 0.03)
    //   4 x 2.50, export: net 10.00, VAT 0
    d = addDocument (0, 2, outsideEu, "datumopravila", "2026-04-02 12:00:00");
    for (int i = 0; i < 3; ++i)
        addLine (d, "1", "0.06", 1);
    addLine (d, "4", "2.50", 5);
    figures.push_back ({d, 0, 2, "10.18", "0.04", "10.22"});

    // A received invoice of method 0: 10 x 1.10 at 8 %: net 11.00, VAT 0.88.
    d = addDocument (10, 0, euUnregistered, "datumprejeto", "2026-03-15 08:00:00");
    addLine (d, "10", "1.10", 3);
    figures.push_back ({d, 10, 0, "11.00", "0.88", "11.88"});

    // A delivery note to the partner without country: 5 x 3.00 at 22 %, method 0.
    d = addDocument (6, 0, noCountry, "datumopravila", "2026-03-25 14:00:00");
    addLine (d, "5", "3.00", 1);
    figures.push_back ({d, 6, 0, "15.00", "3.30", "18.30"});

    // A draft in the same period (status below 20): no report counts it.
    draft = addDocument (0, 0, home, "datumopravila", "2026-03-12 10:00:00", 10);
    addLine (draft, "1", "50.00", 1);
}
