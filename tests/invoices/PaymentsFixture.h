#pragma once

#include "invoices/RacunPlacaj.h"
#include "tests/partners/PartnersFixture.h"
#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"

#include <string>

/** A company registered for VAT, partners 30 (Slovenia, registered), 31
    (Austria, registered) and 32 (Austria, not registered), and issued
    documents written by the test's own connection. */
class PaymentsTest : public PartnersTest
{
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        TestPartner (db, "Vinoteka Koper")
            .id (30)
            .drzava (185)
            .davcna ("12345678")
            .tipdavka (1)
            .tipstranke (8)
            .active()
            .insert();
        TestPartner (db, "Weinhaus Wien")
            .id (31)
            .drzava (12)
            .davcna ("ATU1234567")
            .tipdavka (1)
            .tipstranke (8)
            .active()
            .insert();
        TestPartner (db, "Heuriger Graz").id (32).drzava (12).davcna ("").tipdavka (0).tipstranke (8).active().insert();
        setCompanyRegistered (true);
    }

    void TearDown() override
    {
        TestCompany::forget();
        PartnersTest::TearDown();
    }

    static void setCompanyRegistered (bool registered) { TestCompany().tipdavka (registered ? 1 : 0).install(); }

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** An issued document "R-<id>" of the partner with its paid total and list,
        without lines. */
    int addDocument (int tip, int status, const std::string& placano = "0", int kupec = 30, int metoda = 1,
                     const std::string& sklic = "")
    {
        // The reference goes in as written, so that a test may give it escapes of its own.
        const int id = TestDocument (db)
                           .tip (tip)
                           .status (status)
                           .sql ("placanavrednost", placano)
                           .kupecracun (kupec)
                           .metoda (metoda)
                           .sql ("sklic", "'" + sklic + "'")
                           .leto (2024)
                           .zaporedna (1)
                           .insert();
        db.exec ("UPDATE racun SET oznaka=CONCAT('R-', id) WHERE id=" + std::to_string (id));
        return id;
    }

    /** A line of a document; VAT 7 is 22 %, 3 is 9.5 %. */
    void addLine (int racun, const std::string& kolicina, const std::string& cena, int ddv = 7)
    {
        TestDocument::freeLine (db, racun).kolicina (kolicina).cena (cena).ddv (ddv).insert();
    }

    /** An issued invoice-like document of 1 x 100.00 at 22 % (122.00 with VAT). */
    int addHundred (int tip, int status, const std::string& placano = "0", int kupec = 30)
    {
        const int id = addDocument (tip, status, placano, kupec);
        addLine (id, "1", "100.00");
        return id;
    }

    /** The record a caller hands to the payment operations. */
    static racun documentOf (int id, int tip, const char* skupaj)
    {
        racun document;
        document.id = id;
        document.tip = tip;
        document.skupaj = Decimal::fromText (skupaj);
        document.datumplacila = paymentDate;
        return document;
    }

    std::string column (int id, const std::string& name)
    {
        return db.value ("SELECT " + name + " FROM racun WHERE id=" + std::to_string (id));
    }

    int status (int id) { return std::stoi (column (id, "status")); }
    std::string paid (int id) { return column (id, "CAST(placanavrednost AS DECIMAL(20,2))"); }
    juce::String list (int id) { return juce::String::fromUTF8 (column (id, "seznamplacil").c_str()); }

    static juce::String entry (const char* captionKey, const char* amount)
    {
        return juce::translate (captionKey) + ":" + amount + " " + juce::translate ("Placaj_dne") + ":" + paymentDate;
    }

    static constexpr const char* paymentDate = "2024-05-06 10:00:00";
};
