#pragma once

#include "ReportFixture.h"

#include <string>

class PregledBaze;

/**
    The report database with issued invoices of May 2026 that the tax-audit
    extracts read: each with its journal entry, lines at chosen VAT rates and
    fiscal records of `fuinvoice`. Payment method 5 carries the fiscal flag
    here, 6 does not. The figures a test expects are computed by hand beside
    the invoices it adds.
*/
class TaxAuditTest : public ReportTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The period: 1 to 31 May 2026, the end exclusive. */
    static constexpr const char* periodStart = "2026-05-01 00:00:00";
    static constexpr const char* periodEnd = "2026-06-01 00:00:00";

    struct Invoice
    {
        int zaporedna = 0;
        int tip = 0;
        int status = 30;
        int metoda = 1;
        int nacinplacila = 2;
        int partner = -1; ///< -1: the partner at home; 0: none
        std::string datum = "2026-05-10 10:00:00";
        std::string entry = "2026-05-10 10:15:30"; ///< the journal entry's date
        std::string popust = "0";
    };

    /** The journal entry and the invoice (issued by the company's partner); the invoice's id. */
    int addInvoice (const Invoice& invoice);

    /** A line; ddv is the id of a `ddv` row (1 the old 20 %, 7 22 %, 3 9.5 %, 6 EU supply). */
    void addInvoiceLine (int invoice, const std::string& kolicina, const std::string& cena, int ddv,
                         const std::string& popust = "0", const std::string& ident = "A1");

    /** A fiscal record of the invoice; reference 0 for none. */
    void addFiscalRecord (int invoice, const std::string& zoi, const std::string& eor, int subsequent, int reference,
                          const std::string& notes);

    /** The company with that tax number (long name "Vinarstvo Mostrel d.o.o."). */
    void setCompanyTaxNumber (const juce::String& taxNumber);

    /** Gives the report the period and loads it, as the report window does. */
    static void load (PregledBaze& report, const juce::String& start = periodStart,
                      const juce::String& end = periodEnd);

    /** The shown text of a cell of the first row whose column `key` shows `value`;
        "<no row>" when none does. */
    static juce::String cell (PregledBaze& report, const juce::String& key, const juce::String& value,
                              const juce::String& column);

    /** The shown texts of a column in row order. */
    static juce::StringArray column (PregledBaze& report, const juce::String& column);
};
