/*
 * Seeds the report database that the ledger tests read: a company, one more partner and, per call,
 * a journal row with the document that points to it. addEntry returns the document's id, which
 * addEntryLine takes, while the journal row's id stays in lastEntry until the next call. The
 * current translations are shared by the whole process, so TearDown resets what translateAccounts
 * or a test installed.
 */
#include "GeneralLedgerFixture.h"

#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

void GeneralLedgerTest::SetUp()
{
    ReportTest::SetUp();

    TestCompany()
        .id (company)
        .ime ("Vinarstvo Mostrel")
        .dolgoime ("Vinarstvo Mostrel d.o.o.")
        .davcna ("SI 12345678")
        .install();

    outsideEuRegistered = TestPartner (db, "Napa Imports")
                              .dolgoime ("Napa Imports Inc.")
                              .naselje ("Napa")
                              .drzava ("US")
                              .davcna ("US-77")
                              .tipdavka (1)
                              .tipstranke (31)
                              .insert();
}

void GeneralLedgerTest::TearDown()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ReportTest::TearDown();
}

int GeneralLedgerTest::addEntry (const Entry& e)
{
    const auto booked = e.bookingDate + " 08:00:00";
    // The journal row goes in first because the document below stores its id.
    lastEntry = TestRow (db, "glavna")
                    .set ("opravilo", e.opravilo)
                    .set ("datum", booked)
                    .set ("dt", booked)
                    .set ("opomba", e.note)
                    .insert();
    // Types 0 and 2 keep the VAT date in datumopravila; any other type keeps it in datumprejeto,
    // and the opposite column is NULL.
    const bool issuedSide = e.tip == 0 || e.tip == 2;
    const auto vatDate = TestRow::quote (e.vatDate + " 10:00:00");
    return TestDocument (db)
        .tip (e.tip)
        .metoda (e.metoda)
        .status (e.status)
        .kupec (e.partner)
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2024)
        .oznaka (e.label)
        .datum (e.documentDate + " 10:00:00")
        .sql ("datumopravila", issuedSide ? vatDate : "NULL")
        .sql ("datumprejeto", issuedSide ? "NULL" : vatDate)
        .nacinplacila (e.nacinplacila)
        .sql ("placanavrednost", e.paid)
        .glavna (lastEntry)
        .insert();
}

void GeneralLedgerTest::addEntryLine (int document, const std::string& kolicina, const std::string& cena, int vatRate)
{
    TestDocument::freeLine (db, document, 2).kolicina (kolicina).cena (cena).ddv (vatRate).insert();
}

void GeneralLedgerTest::translateAccounts (const juce::String& extra)
{
    juce::String mappings;
    for (auto* code : {"1200", "1201", "1210", "1211", "2200", "2201", "2210", "2211"})
        mappings << "\"furs_glavnaknjiga_konto" << code << "\" = \"K" << code << "\"\n";
    // JUCE takes ownership of the new object, so it is not deleted here.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (mappings + extra, false));
}
