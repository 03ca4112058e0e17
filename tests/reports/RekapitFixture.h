#pragma once

#include "ReportFixture.h"

class Rekapit;

/**
    The report database with invoices of March 2026 to customers at home, in
    other member states (registered and not) and outside the EU, some of
    which the recapitulative statement lists. The shared invoice of 20 March
    to the registered customer in Austria is labelled "shared eu".
*/
class RekapitTest : public ReportTest
{
protected:
    void SetUp() override;

    static constexpr const char* marchStart = "2026-03-01 00:00:00";
    static constexpr const char* marchEnd = "2026-04-01 00:00:00";

    /** An invoice dated and supplied on the day, with a document discount. */
    int doc (const std::string& label, int tip, int partner, const std::string& supplied, int status = 30,
             const std::string& discount = "0");

    void line (int document, int kind, const std::string& kolicina, const std::string& cena,
               const std::string& discount = "0");

    /** A report loaded as the report window loads it for the period. */
    static std::unique_ptr<Rekapit> load (const juce::String& start, const juce::String& end);

    static juce::XmlElement* rowOf (Rekapit& report, const juce::String& label);

    /** Registered in Germany by number but not for VAT (tax kind 0). */
    int germanKindZero = 0;
};
