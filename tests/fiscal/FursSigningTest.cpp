/*
 * Checks the XML signature that build puts into a request: by reading the signed file, by having
 * the xmlsec1 program verify it, and by comparing its issuer and serial with what the openssl
 * program prints for the certificate. Nothing is sent. build writes the filled and the signed
 * file, and the checks start from the paths the message then gives. When signing fails, the
 * journal row must say why and no signed file may exist.
 */
#include "FiscalTestKit.h"
#include "TestMessage.h"

#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace
{
    constexpr const char* unusedAddress = "https://127.0.0.1:9/v1/cash_registers";
    constexpr const char* dsig = "http://www.w3.org/2000/09/xmldsig#";

    // The peer's verdict: xmlsec1 with the company certificate over the request element's Id.
    bool xmlsecAccepts (const juce::File& signedFile, const juce::File& certificate)
    {
        // If the program cannot be started the answer is false, so the tests that expect
        // acceptance fail instead of passing unchecked.
        juce::ChildProcess xmlsec;
        // The signature refers to the request by its Id. Without a document type the parser does
        // not know that this attribute is an identifier, so xmlsec1 has to be told, or it could
        // not find the signed element.
        if (!xmlsec.start (juce::StringArray{"xmlsec1", "--verify", "--pubkey-cert-pem", certificate.getFullPathName(),
                                             "--id-attr:Id", "http://www.fu.gov.si/:TestRequest",
                                             signedFile.getFullPathName()},
                           juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        // Reads until the program closes its output and only then waits; a program with much to
        // print could otherwise block on a full pipe.
        xmlsec.readAllProcessOutput();
        xmlsec.waitForProcessToFinish (30000);
        return xmlsec.getExitCode() == 0;
    }

    // Works apart from the tested conversion, so the two can be compared. "1234" goes 1, 18, 291,
    // 4660, each step being the last value * 16 plus the next digit. The value has 128 bits, so at
    // most 32 hexadecimal digits fit.
    juce::String decimalOf (const juce::String& hex)
    {
        unsigned __int128 value = 0;
        for (auto c : hex)
            value = value * 16 + (unsigned) juce::CharacterFunctions::getHexDigitValue (c);
        // Digits come out lowest first, so each is put in front of the others. The loop runs at
        // least once, so zero gives "0" and not an empty text.
        std::string digits;
        do
        {
            digits.insert (digits.begin(), char ('0' + (int) (value % 10)));
            value /= 10;
        } while (value != 0);
        return digits;
    }

    // "issuer=C = SI, O = Mostrel Test, CN = ..." as the openssl program prints it.
    juce::String opensslField (const juce::File& certificate, const char* field)
    {
        // Cuts after the first equals sign only; those inside the issuer's name stay.
        return TestPki::openssl ({"x509", "-in", certificate.getFullPathName(), "-noout", field})
            .fromFirstOccurrenceOf ("=", false, false)
            .trim();
    }

    // Null when the Body or the request element is missing. The element belongs to root, which
    // must outlive the pointer.
    const juce::XmlElement* requestElementOf (const juce::XmlElement& root)
    {
        auto* body = root.getChildByName ("soapenv:Body");
        return body != nullptr ? body->getChildByName ("fu:TestRequest") : nullptr;
    }
} // namespace

class FursSigning : public ::testing::Test
{
protected:
    TestDatabase db;
    FiscalSettings settings{unusedAddress};
    SQLtoXml data;
};

TEST_F (FursSigning, theSignatureIsAppendedToTheUnchangedRequest)
{
    TestMessage message (&data);
    message.build();
    EXPECT_FALSE (message.holdsCertificate()); // released by the signing
    EXPECT_EQ (message.getSignedFile(), settings.signedDir.getFullPathName() + "/" + message.getUuid() + "_signed.xml");

    const auto filled = juce::File (message.getFilledFile()).loadFileAsString();
    const auto signedText = juce::File (message.getSignedFile()).loadFileAsString();

    // Byte for byte the filled file, but for one Signature element right
    // before the request element's end tag.
    const int start = signedText.indexOf ("<Signature");
    // The search includes the closing bracket of the end tag, so the end tag of SignatureValue,
    // which begins the same way, does not match.
    const int end = signedText.indexOf ("</Signature>") + juce::String ("</Signature>").length();
    ASSERT_GT (start, 0);
    ASSERT_GT (end, start);
    EXPECT_TRUE (signedText.substring (end).startsWith ("</fu:TestRequest>"));
    EXPECT_EQ (signedText.substring (0, start) + signedText.substring (end), filled);

    const auto root = juce::parseXML (signedText);
    ASSERT_NE (root, nullptr);
    auto* request = requestElementOf (*root);
    ASSERT_NE (request, nullptr);
    // Taking the last child is itself a check: the signature has to follow the request's own
    // content.
    auto* signature = request->getChildElement (request->getNumChildElements() - 1);
    ASSERT_EQ (signature->getTagName(), "Signature");
    EXPECT_EQ (signature->getStringAttribute ("xmlns"), dsig);
    EXPECT_FALSE (signature->hasAttribute ("Id"));

    auto* signedInfo = signature->getChildByName ("SignedInfo");
    ASSERT_NE (signedInfo, nullptr);
    EXPECT_EQ (signedInfo->getChildByName ("CanonicalizationMethod")->getStringAttribute ("Algorithm"),
               "http://www.w3.org/2001/10/xml-exc-c14n#");
    EXPECT_EQ (signedInfo->getChildByName ("SignatureMethod")->getStringAttribute ("Algorithm"),
               "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    auto* reference = signedInfo->getChildByName ("Reference");
    EXPECT_EQ (reference->getStringAttribute ("URI"), "#data");
    // The signature lies inside the element it signs. This transform leaves it out when the digest
    // is made; without it the digest would have to cover itself.
    EXPECT_EQ (reference->getChildByName ("Transforms")->getNumChildElements(), 1);
    EXPECT_EQ (reference->getChildByName ("Transforms")->getChildElement (0)->getStringAttribute ("Algorithm"),
               "http://www.w3.org/2000/09/xmldsig#enveloped-signature");

    auto* x509Data = signature->getChildByName ("KeyInfo")->getChildByName ("X509Data");
    ASSERT_NE (x509Data, nullptr);
    EXPECT_EQ (x509Data->getChildElement (0)->getTagName(), "X509IssuerSerial");
    // The library names every certificate of the file (the company's and its
    // issuer's) in X509SubjectName elements after the issuer and serial.
    juce::StringArray subjects;
    // Starts at 1 because child 0 is the issuer and serial checked above.
    for (int i = 1; i < x509Data->getNumChildElements(); ++i)
    {
        EXPECT_EQ (x509Data->getChildElement (i)->getTagName(), "X509SubjectName");
        subjects.add (x509Data->getChildElement (i)->getAllSubText());
    }
    EXPECT_TRUE (subjects.contains ("CN=Vinska klet Test,OU=12345678,O=Vinska klet Test d.o.o.,C=SI"))
        << subjects.joinIntoString (" | ");
    // The certificate itself is not enclosed, so the receiver has to find it by issuer and serial.
    EXPECT_EQ (x509Data->getChildByName ("X509Certificate"), nullptr);
}

TEST_F (FursSigning, anIndependentVerifierAcceptsItAndRefusesAChangedByte)
{
    TestMessage message (&data);
    message.build();
    const juce::File signedFile (message.getSignedFile());
    const auto certificate = fiscalPki().companyCertificate (TestPki::Company::standard);
    EXPECT_TRUE (xmlsecAccepts (signedFile, certificate));

    // Wrong key: the same request does not verify with another certificate.
    EXPECT_FALSE (xmlsecAccepts (signedFile, fiscalPki().signingCertificate()));

    auto text = signedFile.loadFileAsString();
    // A word from the request's content, so the change falls within what the signature covers.
    const int at = text.indexOf ("preizkus");
    ASSERT_GT (at, 0);
    const auto changed = settings.folder.getChildFile ("changed.xml");
    // One plain letter takes the place of another, and no byte order mark or other line ends are
    // added. The size stays the same and the XML stays well-formed, so only the signature can give
    // the change away.
    changed.replaceWithText (text.replaceSection (at, 1, "q"), false, false, "\n");
    EXPECT_EQ (changed.getSize(), signedFile.getSize());
    EXPECT_FALSE (xmlsecAccepts (changed, certificate));
}

TEST_F (FursSigning, issuerAndSerialNameTheCompanyCertificate)
{
    for (auto company : {TestPki::Company::standard, TestPki::Company::longSerial})
    {
        // Has to come before the message is made, because its constructor loads the certificate
        // named in the settings.
        settings.useCompany (company);
        const auto certificate = fiscalPki().companyCertificate (company);
        TestMessage message (&data);
        message.build();

        const auto root = juce::parseXML (juce::File (message.getSignedFile()));
        ASSERT_NE (root, nullptr);
        auto* serial = requestElementOf (*root)
                           ->getChildByName ("Signature")
                           ->getChildByName ("KeyInfo")
                           ->getChildByName ("X509Data")
                           ->getChildByName ("X509IssuerSerial");
        ASSERT_NE (serial, nullptr);

        // openssl may print blanks around the equals signs, "C = SI", while the signature has
        // "C=SI"; the blanks are dropped before comparing.
        EXPECT_EQ (serial->getChildByName ("X509IssuerName")->getAllSubText(),
                   opensslField (certificate, "-issuer").replace (" = ", "="));
        const auto number = serial->getChildByName ("X509SerialNumber")->getAllSubText();
        EXPECT_EQ (number, decimalOf (opensslField (certificate, "-serial")));
        // 4660 is hexadecimal 1234. The long serial has 39 digits, the most that 128 bits can
        // give, so it cannot have passed through a 64-bit number, which ends at 20.
        if (company == TestPki::Company::standard)
            EXPECT_EQ (number, "4660");
        else
            EXPECT_EQ (number.length(), 39);
        EXPECT_TRUE (xmlsecAccepts (juce::File (message.getSignedFile()), certificate));
    }
}

TEST_F (FursSigning, aRequestThatCannotBeSignedSaysWhyInItsNote)
{
    // Each note is two texts joined without a blank: the cause first, then the general failure. An
    // empty Id and one that differs from the "data" of the normal request fail for different
    // causes.
    const std::pair<const char*, const char*> cases[] = {
        {"", "NO Id in BPRError: Cannot sign outgoing message"},
        {"other", "Error: signature failedError: Cannot sign outgoing message"},
    };
    for (auto& [id, note] : cases)
    {
        SCOPED_TRACE (id);
        // Declared outside the try block, since its id, uuid and certificate are still looked at
        // after build has thrown.
        TestMessage message (&data);
        TestMessage::Options options;
        options.requestId = id;
        try
        {
            message.build (options);
            // Reached only when build returns; without it a request that was signed after all
            // could go unnoticed here.
            ADD_FAILURE() << "signed";
        }
        catch (const myexceptions::xmlSecException& e)
        {
            EXPECT_STREQ (e.what(), "Error: Cannot sign outgoing message!");
        }
        EXPECT_EQ (db.value ("SELECT opomba FROM fumessage WHERE id=" + std::to_string (message.getMessageID())), note);
        // The certificate is released when signing fails, just as it is after a success.
        EXPECT_FALSE (message.holdsCertificate());
        EXPECT_FALSE (juce::File (settings.signedDir.getChildFile (message.getUuid() + "_signed.xml")).exists());
    }
}
