#pragma once

#include "FiscalTestKit.h"

#include "fiscal/Invoice.h"
#include "tests/support/LocalFiscalService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

/** Summer and winter issue times in Europe/Ljubljana: 15.07.2024 10:30:05
    (CEST) and 09.01.2024 08:05:09 (CET). */
constexpr std::int64_t summerIssue = 1721032205;
constexpr std::int64_t winterIssue = 1704783909;

/** What came of building one message under the issue's locks. */
struct BuiltInvoice
{
    std::unique_ptr<Invoice> message;
    juce::String thrown;
    /** "invoice", "openssl" or "other" for the family member thrown. */
    juce::String kind;
    bool unlocked = false;
};

/**
    The invoice message against the private database: fixture rows of the
    documents, premises, journal and sales book, the company certificate of
    the test PKI, the local fiscal service (shared by the suite) and the
    local time of Ljubljana. build() plays the invoice editor: it takes the
    locks of Invoice::addLockTables, constructs the message and unlocks.

    Rows: racun 10 (number 7, journal row 900 of 2016-03-01 08:15:00), 11 (no
    number), 12 (number -5); fubprem 1 "PP1" registered, 2 "PP2" status 0, 3
    without a label, 4 "PŠ1" registered; fuinvoice 100 (of racun 10) and 101
    (of racun 12); fuSBinvoice 1 (serial of 12) and 2 (serial of 11).
*/
class InvoiceFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;

    /** A record that the service accepts: racun 10 at PP1, device "B1", one
        VAT entry of 22 %, 122.00, operator 87654326, issued in summer. */
    static InvoiceData validRecord();

    BuiltInvoice build (const InvoiceData& record);

    /** Rows of fumessage, fuseller and fuinvoice beyond the fixture's, as "m/s/i". */
    std::string journalRows();

    int filledFiles() const { return settings.filledDir.getNumberOfChildFiles (juce::File::findFiles); }

    /** Sends the message and returns the service's record of its request. */
    juce::var sendAndRecord (Invoice& message);

    /** The fu:Invoice element of the message's filled request file. */
    std::unique_ptr<juce::XmlElement> requestInvoice (const Invoice& message) const;

    static std::unique_ptr<LocalFiscalService> service;
    LogCapture log;
    TestDatabase db;
    FiscalSettings settings{service->getUrl()};
    SQLtoXml data;
};

/** The mark as the openssl program makes it from the signed text: SHA-256
    signed with the company key, then MD5, in lower-case hexadecimal. */
juce::String markByOpenssl (const juce::String& signedText);

/** A hexadecimal number in decimal, by long multiplication of our own. */
std::string hexToDecimal (const std::string& hex);
