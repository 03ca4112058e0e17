#pragma once

#include "tests/support/TestPki.h"

#include <optional>

/** The test PKI of this process, made on first use in a temporary folder
    that is removed at exit. */
const TestPki& fiscalPki();

/**
    Points the fiscal settings at the test PKI (a company certificate, the
    root CA for TLS, the signing CA for replies) and a service address, with
    three fresh folders for the message files. The folders go at the end.
*/
class FiscalSettings
{
public:
    explicit FiscalSettings (const juce::String& url, TestPki::Company company = TestPki::Company::standard);
    ~FiscalSettings();

    void useCompany (TestPki::Company company) const;

    juce::File folder, filledDir, signedDir, replyDir;
};

/** Sends what the process writes to its standard error output into a file
    while it lives; getText() reads what was written so far. */
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();

    juce::String getText() const;

private:
    juce::File file;
    int saved = -1;
};

class TestMessage;
class TestDatabase;

/** How the exchange reports a transfer that libcurl gave up on; the reason follows. */
inline constexpr const char* transferFailed = "curl_easy_perform() failed: curl_easy_perform() failed: ";

/** What came of one exchange of a test message: the thrown text (empty when
    sendMessage returned), the journal row's note and reply time as stored. */
struct ExchangeOutcome
{
    juce::String thrown, note;
    std::optional<std::string> replyTime;
    int processed = 0;
    double seconds = 0;
};

/** Calls sendMessage and reads the journal row through the test's own connection. */
ExchangeOutcome sendAndRead (TestMessage& message, TestDatabase& db);

/** The service's record of a message's request (by its MessageID), or void. */
juce::var recordOf (const std::vector<juce::var>& records, const juce::String& uuid);
