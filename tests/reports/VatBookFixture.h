#pragma once

#include "ReportFixture.h"

#include <map>
#include <string>
#include <vector>

/**
    The report database with the documents of the two VAT books in March
    2024: issued and received invoices of every VAT method, partner class and
    line kind the books read, each with its journal row (one received invoice
    without), beside documents that no book may list (cancelled, not issued,
    quotations, delivery notes, documents without lines, other months). The
    figures of every listed document, computed by hand, stand beside it in the
    fixture's source.

    Amounts are the texts the server gives for the columns; a column a book
    leaves NULL is absent from a document's figures.
*/
class VatBookTest : public ReportTest
{
public:
    struct Listed
    {
        std::string label;                          ///< `oznaka`
        std::map<std::string, std::string> columns; ///< every column p1 ... that is not NULL
    };

protected:
    void SetUp() override;
    void TearDown() override;

    /** The period: 1 to 31 March 2024, the end exclusive. */
    static constexpr const char* periodStart = "2024-03-01 00:00:00";
    static constexpr const char* periodEnd = "2024-04-01 00:00:00";

    std::vector<Listed> issued, received; ///< in the order they were written
    std::vector<std::string> neverListed; ///< labels of documents neither book may list

    int homeUnregistered = 0, accented = 0;

    int addBookPartner (const std::string& name, const std::string& place, const std::string& countryCode,
                        const std::string& taxNumber, int taxKind);

    /** A document; a journal date of "" leaves it without a journal row. */
    int addBookDocument (int tip, int metoda, int status, int partner, const std::string& label,
                         const std::string& vatDate, const std::string& documentDate, const std::string& journalDate,
                         double popust = 0.0);

    void addBookLine (int document, int kind, const std::string& kolicina, const std::string& cena, int vatRate,
                      double popust = 0.0);

    /** The VAT rate of 9.5 % of kind 1 that the fixture adds. */
    int rate95General = 0;
};
