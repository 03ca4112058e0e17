/*
 * Checks which company certificate files the message constructor takes, which tax number it reads
 * from them and what it throws when it takes none. construct() folds the outcome into one string,
 * so a table row can state success as an empty text. The certificate path and password are written
 * to the shared settings store before each message is made, and FiscalSettings supplies the rest.
 */
#include "FiscalTestKit.h"
#include "TestMessage.h"

#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // The tests here only construct messages, so nothing has to listen at this address.
    constexpr const char* unusedAddress = "https://127.0.0.1:9/v1/cash_registers";

    // Runs the message base's constructor; the thrown text, or "" with the tax number read.
    juce::String construct (juce::String& taxNumber)
    {
        try
        {
            TestMessage message (nullptr);
            taxNumber = message.getTaxNumber();
            EXPECT_TRUE (message.holdsCertificate());
            EXPECT_TRUE (message.holdsPrivateKey());
            return {};
        }
        catch (const myexceptions::openSSLException& e)
        {
            // The prefix tells which handler caught the exception, so a case fails when the text
            // is right but the type is not.
            return "openSSLException: " + juce::String (e.what());
        }
        catch (const myexceptions::myException& e)
        {
            return "other: " + juce::String (e.what());
        }
    }
} // namespace

TEST (FursConstructor, readsTheCompanyCertificateOrSaysWhyNot)
{
    FiscalSettings settings (unusedAddress);
    const auto& pki = fiscalPki();
    const auto notPkcs12 = pki.companyCertificate (TestPki::Company::standard).getFullPathName();
    const auto missing = settings.folder.getChildFile ("missing.p12").getFullPathName();
    const auto standard = pki.companyP12 (TestPki::Company::standard).getFullPathName();

    struct Case
    {
        const char* name;
        juce::String p12File, password;
        juce::String thrown, taxNumber;
    };
    // The first three cases fail for different reasons (no file, wrong format, wrong password) but
    // give the same text. A certificate without an organizational unit is no error: the
    // constructor succeeds and the tax number is empty.
    const Case cases[] = {
        {"missing file", missing, TestPki::password, "openSSLException: unable to open p12_file", {}},
        {"a certificate, not PKCS#12", notPkcs12, TestPki::password, "openSSLException: unable to open p12_file", {}},
        {"wrong password", standard, "napacno-geslo", "openSSLException: unable to open p12_file", {}},
        {"one organizational unit", standard, TestPki::password, {}, "12345678"},
        {"two organizational units: the second, trimmed",
         pki.companyP12 (TestPki::Company::twoUnits).getFullPathName(),
         TestPki::password,
         {},
         "87654321"},
        {"no organizational unit",
         pki.companyP12 (TestPki::Company::noUnit).getFullPathName(),
         TestPki::password,
         {},
         {}},
        {"RC2/3DES file",
         pki.companyP12 (TestPki::Company::legacyCipher).getFullPathName(),
         TestPki::password,
         {},
         "12345678"},
        {"1024-bit key",
         pki.companyP12 (TestPki::Company::rsa1024).getFullPathName(),
         TestPki::password,
         {},
         "12345678"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsStore::current().setValue (FiscalSettingKeys::p12File, c.p12File);
        SettingsStore::current().setValue (FiscalSettingKeys::fursPassword, c.password);
        // One case expects an empty tax number, so the start value must differ from it to show
        // that construct() really assigned one.
        juce::String taxNumber = "unset";
        EXPECT_EQ (construct (taxNumber), c.thrown);
        // When the constructor throws, taxNumber keeps its start value, so it is compared only
        // after a success.
        if (c.thrown.isEmpty())
        {
            EXPECT_EQ (taxNumber, c.taxNumber);
        }
    }
}

TEST (FursConstructor, anEmptyCertificateSettingStopsBeforeTheOtherSettings)
{
    FiscalSettings settings (unusedAddress);
    // Replaces the path that FiscalSettings has just set, so it has to follow that object's
    // construction.
    SettingsStore::current().setValue (FiscalSettingKeys::p12File, "");

    LogCapture log;
    juce::String taxNumber;
    EXPECT_EQ (construct (taxNumber), "openSSLException: p12_file not set");
    EXPECT_TRUE (log.contains ("<Furs::Furs> ERROR: p12_file is empty and not set"));
    EXPECT_TRUE (log.contains ("<Furs::Furs> xml_reply_dir:" + settings.replyDir.getFullPathName()));
    // The log shows how far the constructor came: the reply folder's line is there, but the lines
    // for the certificates and the connection are not, so it stopped at the empty setting.
    EXPECT_FALSE (log.contains ("trusted_certificates_file:"));
    EXPECT_FALSE (log.contains ("CA_signature_check_cert:"));
    EXPECT_FALSE (log.contains ("setting connection parameters"));
}
