#pragma once

#include "ReportFixture.h"

#include <string>

/**
    The report database with journal entries of the five operations that book
    a document (14, 21, 22, 32 and 33) in May 2024, beside entries of other
    operations. Each helper writes one journal row and the document it books;
    the figures a test expects are computed by hand beside the documents it
    adds.
*/
class GeneralLedgerTest : public ReportTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The period: 1 to 31 May 2024, the end exclusive. */
    static constexpr const char* periodStart = "2024-05-01 00:00:00";
    static constexpr const char* periodEnd = "2024-06-01 00:00:00";

    struct Entry
    {
        int opravilo = 14;
        int tip = 0;
        int metoda = 0;
        int status = 30;
        int partner = 0;
        int nacinplacila = 4;
        std::string label;
        std::string vatDate = "2024-05-10";      ///< datumopravila or datumprejeto by the side
        std::string documentDate = "2024-05-09"; ///< `datum`
        std::string bookingDate = "2024-05-11";  ///< the entry's `dt` and `datum`
        std::string note;
        std::string paid = "0";
    };

    /** The journal row and its document; the document's id. */
    int addEntry (const Entry& entry);

    /** A line of kind 2; vatRate is the id of a `ddv` row. */
    void addEntryLine (int document, const std::string& kolicina, const std::string& cena, int vatRate);

    /** Every account key translated as "K" and its code, the single quote in
        one of them, and the decimal comma left untranslated. */
    void translateAccounts (const juce::String& extra = {});

    int outsideEuRegistered = 0;
    int lastEntry = 0; ///< the journal row of the last addEntry

    static constexpr int general22 = 7, reduced95 = 3;
};
