#include "FiscalTestKit.h"
#include "TestMessage.h"

#include "data/settings/SettingsStore.h"
#include "tests/support/LocalFiscalService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

class FursTls : public ::testing::Test
{
protected:
    // Sends a fresh test message whose transfer must fail; its MessageID.
    juce::String sendExpectingTransferFailure()
    {
        TestMessage message (&data);
        message.build();
        const auto outcome = sendAndRead (message, db);

        EXPECT_EQ (outcome.thrown, "Error: Sending the message to Furs server failed!");
        EXPECT_TRUE (outcome.note.startsWith (transferFailed)) << outcome.note;
        EXPECT_EQ (outcome.processed, 0);
        return message.getUuid();
    }

    TestDatabase db;
    SQLtoXml data;
};

TEST_F (FursTls, theRequestGoesOutWithTheHeaderLinesInOrder)
{
    LocalFiscalService service (fiscalPki());
    ASSERT_TRUE (service.isRunning()) << service.getProblem();
    FiscalSettings settings (service.getUrl());

    TestMessage message (&data);
    TestMessage::Options options;
    options.soapAction = "SOAPAction: /invoices/register";
    message.build (options);
    ASSERT_EQ (sendAndRead (message, db).note, "OK");

    const auto record = recordOf (service.getPeer().getRecords(), message.getUuid());
    ASSERT_TRUE (record.isObject());
    EXPECT_EQ (record["line"].toString(), "POST /v1/cash_registers HTTP/1.1");
    EXPECT_EQ (record["body"].toString(), juce::File (message.getSignedFile()).loadFileAsString());
    EXPECT_TRUE (record["peer"]["subject"].toString().contains ("OU=12345678"));

    const auto lines = HttpsPeer::headerLines (record);
    int previous = -1;
    for (auto* line : {"User-Agent: Linux C libcurl", "Accept: text/xml", "Content-Type: text/xml; charset=utf-8",
                       "Cache-Control: no-cache", "Pragma: no-cache", "SOAPAction: /invoices/register"})
    {
        const int at = lines.indexOf (line);
        EXPECT_GT (at, previous) << line << " in " << lines.joinIntoString (" | ");
        previous = at;
    }
}

// OpenSSL 3 keeps RC2 and 3DES in its legacy provider; the certificate
// reader, the signing and the TLS client all have to open such a file.
TEST_F (FursTls, aCertificateFileWithAnOldCipherSignsAndConnects)
{
    LocalFiscalService service (fiscalPki());
    ASSERT_TRUE (service.isRunning()) << service.getProblem();
    FiscalSettings settings (service.getUrl(), TestPki::Company::legacyCipher);

    TestMessage message (&data);
    message.build();
    EXPECT_EQ (sendAndRead (message, db).note, "OK");
    const auto record = recordOf (service.getPeer().getRecords(), message.getUuid());
    EXPECT_EQ (record["checks"]["signature"].toString(), "ok");
}

// Peer and host verification stay on: the client trusts only its CA file,
// and the service takes only client certificates of its CA.
TEST_F (FursTls, aTransferWithoutTrustOnBothSidesFails)
{
    struct Case
    {
        const char* name;
        TestPki::Server server;
        TestPki::Company company;
    };
    const Case cases[] = {
        {"service certificate of another CA", TestPki::Server::foreignCa, TestPki::Company::standard},
        {"service certificate for another host", TestPki::Server::otherHost, TestPki::Company::standard},
        {"client certificate the service does not take", TestPki::Server::standard, TestPki::Company::foreignIssuer},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalFiscalService service (fiscalPki(), c.server);
        ASSERT_TRUE (service.isRunning()) << service.getProblem();
        FiscalSettings settings (service.getUrl(), c.company);
        const auto uuid = sendExpectingTransferFailure();

        // The service never got the request; where it refused the client, it
        // saw the handshake fail.
        const auto records = service.getPeer().waitForRecords (1, c.company == TestPki::Company::standard ? 500 : 5000);
        EXPECT_FALSE (recordOf (records, uuid).isObject());
        if (c.company != TestPki::Company::standard)
        {
            ASSERT_FALSE (records.empty());
            EXPECT_TRUE (records.front().hasProperty ("tls_error"));
        }
    }
}

// The signed request never travels in clear: neither an http address nor a
// redirect from the service reaches a plain listener.
TEST_F (FursTls, nothingIsSentOutsideHttps)
{
    LocalFiscalService service (fiscalPki());
    ASSERT_TRUE (service.isRunning()) << service.getProblem();
    juce::StreamingSocket plain;
    ASSERT_TRUE (plain.createListener (0, "127.0.0.1"));
    const auto plainUrl = "http://127.0.0.1:" + juce::String (plain.getBoundPort()) + LocalFiscalService::path;

    struct Case
    {
        const char* what;
        juce::String url;
        bool redirect;
    };
    const Case cases[] = {
        {"an http address", plainUrl, false},
        {"a redirect to http", service.getUrl(), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FiscalSettings settings (c.url);
        juce::StringPairArray location;
        location.set ("location", plainUrl);
        service.setScenario (c.redirect ? "redirect" : "success", location);
        sendExpectingTransferFailure();
        EXPECT_EQ (plain.waitUntilReady (true, 200), 0) << "the plain listener was reached";
    }
}

// libcurl adds the system's certificate folder unless told not to; its own
// trace shows what the client trusts.
TEST_F (FursTls, onlyTheConfiguredCertificateFileIsTrusted)
{
    LocalFiscalService service (fiscalPki());
    ASSERT_TRUE (service.isRunning()) << service.getProblem();
    FiscalSettings settings (service.getUrl());

    TestMessage message (&data);
    message.build();
    StandardErrorCapture trace;
    ASSERT_EQ (sendAndRead (message, db).note, "OK");
    const auto text = trace.getText();
    EXPECT_TRUE (text.contains (" CAfile: " + fiscalPki().rootCa().getFullPathName())) << text;
    EXPECT_TRUE (text.contains (" CApath: none")) << text;
}
