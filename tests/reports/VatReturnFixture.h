#pragma once

#include "ReportFixture.h"

#include "data/values/Decimal.h"

#include <map>

class DDVPregled;

/**
    The report database with documents of July 2026 that fill every field of
    the VAT return at least once, each with its fields worked out by hand
    (expectedFields), and documents of the same month the return must leave
    out. Rates by id: 7 general 22 %, 1 a second general rate of 20 %, 3
    reduced 9.5 %, 4 flat-rate 8 %, 6 EU supply and 5 export 0 %, 12 exempt.
*/
class VatReturnTest : public ReportTest
{
protected:
    void SetUp() override;

    /** A document's fields that are not NULL, with their hand-computed values. */
    struct Expected
    {
        juce::String label;
        std::map<juce::String, const char*> fields;
    };

    const std::vector<Expected>& expectedFields() const noexcept { return expected; }

    static constexpr const char* julyStart = "2026-07-01 00:00:00";
    static constexpr const char* julyEnd = "2026-08-01 00:00:00";

    /** A document: partner 0 stands for none (NULL); empty dates are NULL. */
    int doc (const std::string& label, int tip, int metoda, int partner, const std::string& datum,
             const std::string& datumopravila, const std::string& datumprejeto, int status = 30);

    void line (int document, int kind, const std::string& kolicina, const std::string& cena, int ddv);

    /** A report loaded as the report window loads it for the period. */
    std::unique_ptr<DDVPregled> load (const juce::String& start, const juce::String& end);

    static juce::XmlElement* rowOf (DDVPregled& report, const juce::String& label);

    int homeUnregistered = 0;

private:
    std::vector<Expected> expected;
};
