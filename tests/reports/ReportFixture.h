#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"

#include <string>
#include <vector>

/**
    The database that the report tests share, on a fresh schema: the company's
    own partner (tax number "SI 12345678", setting b_podjetje), partners at
    home, registered and unregistered for VAT in another EU state (Austria,
    Croatia), outside the EU (USA) and without a country, the seeded VAT rates
    of kinds 1 to 7, one business premises with two cash registers, two
    cellars, a warehouse, and issued documents with lines under the VAT
    methods 0, 1 and 2 plus a draft that no report may count. The figures of
    every document, computed by hand, stand beside it in the fixture's source
    (documentFigures).
*/
class ReportTest : public UiTest
{
protected:
    void SetUp() override;

    /** A document's amounts as the reports must give them. */
    struct Figures
    {
        int document;
        int tip, metoda;
        const char* net;   ///< the sum of the line nets
        const char* vat;   ///< by the document's VAT method
        const char* gross; ///< net + VAT
    };

    /** The issued documents in the order they were written (the draft is not among them). */
    const std::vector<Figures>& documentFigures() const noexcept { return figures; }

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** The VAT rates of the seed by kind (1 general 22 %, 2 reduced 9.5 %,
        3 flat-rate 8 %, 4 EU supply, 5 export, 6 company not registered,
        7 exempt). */
    static int vatRateOfKind (int kind);

    TestDatabase db;
    int company = 0, home = 0, euRegistered = 0, euUnregistered = 0, outsideEu = 0, noCountry = 0;
    int premises = 0, registerA = 0, registerB = 0;
    int cellarA = 0, cellarB = 0, warehouse = 0;
    int draft = 0;

private:
    int addPartner (const std::string& name, const std::string& country, const std::string& taxNumber, int taxKind);
    int addDocument (int tip, int metoda, int partner, const std::string& dateColumn, const std::string& date,
                     int status = 30);
    void addLine (int document, const std::string& kolicina, const std::string& cena, int kind);

    std::vector<Figures> figures;
};
