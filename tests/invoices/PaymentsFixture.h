#pragma once

#include "app/MostrelApplication.h"
#include "invoices/RacunPlacaj.h"
#include "tests/partners/PartnersFixture.h"
#include "tests/support/TestCompany.h"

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
        db.exec ("INSERT INTO stranka (id, ime, drzava, davcna, tipdavka, tipstranke, active) VALUES "
                 "(30, 'Vinoteka Koper', 185, '12345678', 1, 8, 1), "
                 "(31, 'Weinhaus Wien', 12, 'ATU1234567', 1, 8, 1), "
                 "(32, 'Heuriger Graz', 12, '', 0, 8, 1)");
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
        db.exec ("INSERT INTO racun (tip, status, placanavrednost, kupecracun, metoda, sklic, leto, zaporedna) "
                 "VALUES ("
                 + std::to_string (tip) + ", " + std::to_string (status) + ", " + placano + ", "
                 + std::to_string (kupec) + ", " + std::to_string (metoda) + ", '" + sklic + "', 2024, 1)");
        const int id = lastId();
        db.exec ("UPDATE racun SET oznaka=CONCAT('R-', id) WHERE id=" + std::to_string (id));
        return id;
    }

    /** A line of a document; VAT 7 is 22 %, 3 is 9.5 %. */
    void addLine (int racun, const std::string& kolicina, const std::string& cena, int ddv = 7)
    {
        db.exec ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) VALUES ("
                 + std::to_string (racun) + ", 5, 1, 'x', 'x', " + kolicina + ", " + cena + ", 0, "
                 + std::to_string (ddv) + ")");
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
