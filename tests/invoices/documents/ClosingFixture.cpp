/*
 * Seeds a test schema with a buyer, premises and cash registers, and gives tests helpers that
 * store documents and closings straight into the tables, past the screens under test. SetUp has to
 * run before the helpers, because every document refers to the buyer it inserts. Documents share
 * one running sequence, and relative dates derive from one clock reading held by the fixture.
 */
#include "ClosingFixture.h"

#include "data/settings/SettingsStore.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

void ClosingTest::SetUp()
{
    UiTest::SetUp();
    registerReportsScreens();
    // The store is reached through a global accessor, so a user or a closing period kept by an
    // earlier test could otherwise carry over into this one.
    SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
    for (const auto& key : {DocumentSettingKeys::cashFinalizeStartdate, DocumentSettingKeys::cashFinalizeEnddate})
        SettingsStore::current().removeValue (key);

    buyer = TestPartner (db, "Gostilna Doma")
                .dolgoime ("Gostilna Doma d.o.o.")
                .naselje ("Kraj")
                .drzava (185)
                .davcna ("SI 87654321")
                .tipdavka (1)
                .tipstranke (31)
                .insert();
    for (int prem : {3, 4})
        db.exec ("INSERT INTO fubprem (id, taxnumber, oznakapp, prijava, tip, mesto, active) VALUES ("
                 + std::to_string (prem) + ", '12345678', 'PP" + std::to_string (prem) + "', 1, 'A', 'Kraj', 1)");
    for (auto [reg, prem] : {std::pair{5, 3}, {6, 3}, {7, 4}})
        db.exec ("INSERT INTO blagajna (id, oznaka, opis, prostor) VALUES (" + std::to_string (reg) + ", 'B"
                 + std::to_string (reg) + "', 'Prodajalna', " + std::to_string (prem) + ")");
}

int ClosingTest::invoice (int nacinplacila, const std::string& datum, const std::string& kolicina,
                          const std::string& cena, int ddv, const std::string& placano, int prem, int reg, int tip)
{
    // Incremented before use: the first document of a test is R1 with zaporedna 1. The counter
    // ignores premises, register and type, so numbers never repeat within a test.
    const auto number = std::to_string (++sequence);
    const int id = TestDocument (db)
                       .tip (tip)
                       .metoda (0)
                       .status (30)
                       .nacinplacila (nacinplacila)
                       .kupec (buyer)
                       .fubprem (prem)
                       .blagajna (reg)
                       .leto (2024)
                       .zaporedna (sequence)
                       .oznaka ("R" + number)
                       .datum (datum)
                       .sql ("placanavrednost", placano)
                       .insert();
    // The line refers to the document by id, so the document has to be inserted first.
    TestDocument::freeLine (db, id).kolicina (kolicina).cena (cena).ddv (ddv).insert();
    return id;
}

void ClosingTest::closing (int tip, int prem, int reg, const std::string& datum)
{
    // The amounts are stored as 0; a caller chooses only the kind, the place and the end of the
    // period.
    db.exec ("INSERT INTO zakljucek (tip, avtor, poslovni, blagajna, znesek, placano, datum, opomba) VALUES ("
             + std::to_string (tip) + ", 1, " + std::to_string (prem) + ", " + std::to_string (reg) + ", 0, 0, '"
             + datum + "', '')");
}

std::string ClosingTest::daysAgo (int days) const
{
    return (now - juce::RelativeTime::days (days)).formatted ("%Y-%m-%d %H:%M:%S").toStdString();
}
