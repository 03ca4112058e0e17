#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"

#include <string>

/**
    A fresh schema with the business premises 3 (registers 5 and 6) and 4
    (register 7), a buyer, and helpers that write issued documents with one
    line and closings as another workstation would, on the test's own
    connection.
*/
class ClosingTest : public UiTest
{
protected:
    void SetUp() override;

    /** VAT rate rows of the seed: 22 %, 9.5 % and exempt. */
    static constexpr int general = 7, reduced = 3, exempt = 12;

    /** An issued document (status 30) with one line of kolicina × cena at the
        VAT rate; returns its id. */
    int invoice (int nacinplacila, const std::string& datum, const std::string& kolicina, const std::string& cena,
                 int ddv, const std::string& placano, int prem = 3, int reg = 5, int tip = 0);

    /** A `zakljucek` row. */
    void closing (int tip, int prem, int reg, const std::string& datum);

    /** The time that many days before the test's start, as the server writes a
        DATETIME: every date a test writes and expects derives from one reading. */
    std::string daysAgo (int days) const;

    const juce::Time now = juce::Time::getCurrentTime();

    TestDatabase db;
    int buyer = 0;

private:
    int sequence = 0;
};
