/*
 * Runs the whole way from invoice data to signed e-invoice and inspects the files it leaves.
 * Building an ESlog object does all the work: it writes the unsigned document to one folder and
 * the signed one to the other, or throws. The tests then read the files back, verify them with
 * outside tools and compare digests with those of openssl. The folders and certificate settings
 * come from the fixture and must be in place before the object is built. Later tests cover
 * failures, leftovers on disk and in the log, and signing alongside a fiscal message.
 */
#include "EslogSigningFixture.h"

#include "FiscalTestKit.h"
#include "TestMessage.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/ESlog.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <regex>

namespace
{
    // The suffix is translated, so the name has to be formed with the same TRANS key and not with
    // a fixed text.
    juce::String signedName (const juce::String& label)
    {
        return label + TRANS ("_signed") + ".xml";
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
    {
        return juce::XmlDocument::parse (file);
    }

    /** The base64 of the SHA-1 of a certificate's DER form, as openssl writes it. */
    juce::String opensslDigest (const juce::File& certificate, const juce::File& work)
    {
        // Goes through two files in the work folder, the DER form and its raw 20-byte hash. The
        // base64 text keeps the line end openssl puts after it, and the signed document is
        // expected to have it as well.
        const auto der = work.getChildFile ("cert.der"), digest = work.getChildFile ("cert.sha1");
        TestPki::openssl (
            {"x509", "-in", certificate.getFullPathName(), "-outform", "DER", "-out", der.getFullPathName()});
        TestPki::openssl ({"dgst", "-sha1", "-binary", "-out", digest.getFullPathName(), der.getFullPathName()});
        return TestPki::openssl ({"base64", "-in", digest.getFullPathName()});
    }

    // An empty result means nothing was thrown, so a case that must succeed can be written with an
    // empty text in the same table. Exceptions of other types pass through and fail the test.
    juce::String thrownBy (const std::function<void()>& run)
    {
        try
        {
            run();
        }
        catch (const myexceptions::myException& e)
        {
            return juce::String::fromUTF8 (e.what());
        }
        return {};
    }
} // namespace

TEST_F (EslogSigningTest, theSignedFileVerifiesAgainstItsCaAndNotWhenChangedOrAgainstAnother)
{
    {
        // The block ends the object's life before the files are read, so what is checked below is
        // what remains on disk after it.
        const ESlog eslog (invoice());
        EXPECT_EQ (eslogDir.getChildFile ("PP1-B1-17.xml").getFullPathName(), eslog.getFilledFile());
        EXPECT_EQ (signedDir.getChildFile (signedName ("PP1-B1-17")).getFullPathName(), eslog.getSignedFile());
    }
    const auto signedFile = signedDir.getChildFile (signedName ("PP1-B1-17"));
    ASSERT_TRUE (signedFile.existsAsFile()) << fileNames (signedDir);
    EXPECT_TRUE (ToolChecks::verifiesSignature (signedFile, fiscalPki().rootCa()));
    // The same intact file must fail here: the digests still match, but the certificate does not
    // lead to this CA.
    EXPECT_FALSE (ToolChecks::verifiesSignature (signedFile, fiscalPki().foreignCa()));

    const auto original = signedFile.loadFileAsString();
    const auto changed = folder.getChildFile ("changed.xml");
    struct Change
    {
        const char* what;
        std::function<juce::String (const juce::String&)> apply;
    };
    // One change for each of the two signed references: the first alters the Racun element, the
    // second the signed properties. If either reference were missing from the signature, its
    // change would go unnoticed and the file would still verify.
    const Change changes[] = {
        {"a character inside Racun", [] (const juce::String& text) { return text.replace ("Cvicek", "Cvicik"); }},
        {"the signing time",
         [] (const juce::String& text)
         {
             // Moves past the opening tag to the four digits of the year, which are then lowered
             // by one. The text keeps its length and stays a valid time, so only the digest can
             // give the change away.
             const auto start = text.indexOf ("<xds:SigningTime>") + (int) strlen ("<xds:SigningTime>");
             const auto year = text.substring (start, start + 4).getIntValue();
             return text.substring (0, start) + juce::String (year - 1) + text.substring (start + 4);
         }},
    };
    for (const auto& change : changes)
    {
        const auto text = change.apply (original);
        // Proves that the replacement found its place; without it an untouched file would be
        // tested under the name of a change.
        ASSERT_NE (original, text) << change.what;
        changed.replaceWithText (text);
        EXPECT_FALSE (ToolChecks::verifiesSignature (changed, fiscalPki().rootCa())) << change.what;
    }
}

TEST_F (EslogSigningTest, theSignedFileHasTheSignatureAndQualifyingPropertiesBesideRacun)
{
    {
        const ESlog eslog (invoice());
    }
    const auto signedFile = signedDir.getChildFile (signedName ("PP1-B1-17"));
    const auto text = signedFile.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << text.substring (0, 80);
    // The search starts at index 1, behind the declaration at the very beginning, and so finds
    // only a second one, as would appear if a complete document had been put inside another.
    EXPECT_EQ (-1, text.indexOf (1, "<?xml"));

    auto root = parse (signedFile);
    ASSERT_NE (nullptr, root);
    // JUCE does not resolve namespaces. The declarations are read as plain attributes, and
    // elements are looked up below by tag names with their prefix.
    EXPECT_EQ (ESlog::xadesNamespace, root->getStringAttribute ("xmlns:xds"));
    EXPECT_EQ (ESlog::dsigNamespace, root->getStringAttribute ("xmlns:ds"));
    ASSERT_EQ (2, root->getNumChildElements());
    EXPECT_EQ ("Racun", root->getChildElement (0)->getTagName());
    const auto& signature = *root->getChildElement (1);
    EXPECT_EQ ("ds:Signature", signature.getTagName());
    EXPECT_EQ ("SignatureId", signature.getStringAttribute ("Id"));

    const auto* signedInfo = signature.getChildByName ("ds:SignedInfo");
    ASSERT_NE (nullptr, signedInfo);
    EXPECT_EQ ("http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
               signedInfo->getChildByName ("ds:CanonicalizationMethod")->getStringAttribute ("Algorithm"));
    EXPECT_EQ ("http://www.w3.org/2000/09/xmldsig#rsa-sha1",
               signedInfo->getChildByName ("ds:SignatureMethod")->getStringAttribute ("Algorithm"));
    // URI, type and digest method of each reference go into one line, so the comparison below
    // covers their values, their number and their order at once.
    juce::StringArray references;
    for (auto* reference : signedInfo->getChildWithTagNameIterator ("ds:Reference"))
    {
        references.add (reference->getStringAttribute ("URI") + " " + reference->getStringAttribute ("Type") + " "
                        + reference->getChildByName ("ds:DigestMethod")->getStringAttribute ("Algorithm"));
        // Without transforms the referenced element is digested in its plain canonical form, which
        // is how a verifier will compute it too.
        EXPECT_EQ (nullptr, reference->getChildByName ("ds:Transforms"));
    }
    EXPECT_EQ ("#data http://www.gzs.si/shemas/eslog/racun/1.5#Racun http://www.w3.org/2000/09/xmldsig#sha1\n"
               "#SignedPropertiesId http://uri.etsi.org/01903/v1.1.1#SignedProperties "
               "http://www.w3.org/2000/09/xmldsig#sha1",
               references.joinIntoString ("\n"));

    const auto* x509Data = findFirst (signature, "ds:X509Data");
    ASSERT_NE (nullptr, x509Data);
    // The certificate is the only entry; the issuer name and serial number looked up in the next
    // test therefore stand outside X509Data.
    EXPECT_EQ (1, x509Data->getNumChildElements());
    EXPECT_EQ ("ds:X509Certificate", x509Data->getChildElement (0)->getTagName());

    const auto* qualifying = findFirst (signature, "xds:QualifyingProperties");
    ASSERT_NE (nullptr, qualifying);
    EXPECT_EQ ("ds:Object", findFirst (signature, "ds:Object")->getTagName());
    // The target must name the Id of the enclosing signature, and the Id below must be the one the
    // second reference points to. Changing one of a pair alone breaks the link.
    EXPECT_EQ ("#SignatureId", qualifying->getStringAttribute ("Target"));
    EXPECT_EQ ("SignedPropertiesId", findFirst (*qualifying, "xds:SignedProperties")->getStringAttribute ("Id"));
    const auto signingTime = firstText (*qualifying, "xds:SigningTime");
    EXPECT_TRUE (std::regex_match (signingTime.toStdString(), std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << signingTime;
    const auto* implied = findFirst (*qualifying, "xds:SignaturePolicyImplied");
    ASSERT_NE (nullptr, implied);
    // The element says by its mere presence that the policy is implied, so it may have neither
    // children nor text.
    EXPECT_EQ (0, implied->getNumChildElements());
    EXPECT_TRUE (implied->getAllSubText().isEmpty());
    EXPECT_EQ ("http://www.w3.org/2000/09/xmldsig#sha1",
               findFirst (*qualifying, "xds:DigestMethod")->getStringAttribute ("Algorithm"));
}

TEST_F (EslogSigningTest, theCertificateDigestAndSerialAreThoseOfTheSigningCertificate)
{
    struct Case
    {
        TestPki::Company company;
        const char* serial;
    };
    // The second serial has 39 digits and does not fit into 64 bits. It has to be turned into
    // decimal from the big number, and is compared as text.
    const Case cases[] = {
        {TestPki::Company::standard, "4660"},
        {TestPki::Company::longSerial, "119635752721248671367393590820962373135"},
    };
    for (const auto& c : cases)
    {
        // Both rounds write to the same file name, so the second also shows that the new
        // certificate is taken up and the earlier signed file replaced.
        useCertificate (c.company);
        {
            const ESlog eslog (invoice());
        }
        auto root = parse (signedDir.getChildFile (signedName ("PP1-B1-17")));
        ASSERT_NE (nullptr, root) << c.serial;
        const auto digest = firstText (*root, "xds:DigestValue");
        EXPECT_EQ (opensslDigest (fiscalPki().companyCertificate (c.company), folder), digest) << c.serial;
        // SHA-1 gives 20 bytes, which are 28 characters in base64, and the line end makes 29.
        EXPECT_EQ (29, digest.length()) << digest;
        EXPECT_TRUE (digest.endsWithChar ('\n')) << digest;
        EXPECT_EQ (c.serial, firstText (*root, "ds:X509SerialNumber"));
        const auto issuer = firstText (*root, "ds:X509IssuerName");
        // The name has to be in the form with commas, beginning with the country; the one-line
        // form with slashes is ruled out below.
        EXPECT_TRUE (issuer.startsWith ("C=SI, O=")) << issuer;
        EXPECT_TRUE (issuer.contains (", CN=")) << issuer;
        EXPECT_FALSE (issuer.contains ("/")) << issuer;
    }
}

TEST_F (EslogSigningTest, theUnsignedFileIsTheIndentedDocumentAndBothFilesAreReplaced)
{
    const auto filled = eslogDir.getChildFile ("PP1-B1-17.xml");
    const auto signedFile = signedDir.getChildFile (signedName ("PP1-B1-17"));
    // 20000 characters of old content: if a file were written over without being cut to its new
    // length, the rest would still show "old old" at the end.
    filled.replaceWithText (juce::String::repeatedString ("old ", 5000));
    signedFile.replaceWithText (juce::String::repeatedString ("old ", 5000));
    {
        const ESlog eslog (invoice());
    }
    const auto text = filled.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << text.substring (0, 80);
    EXPECT_TRUE (text.contains ("\n  <Racun")) << text.substring (0, 400);
    EXPECT_FALSE (text.contains ("old old"));
    EXPECT_FALSE (signedFile.loadFileAsString().contains ("old old"));
    auto document = parse (filled);
    ASSERT_NE (nullptr, document);
    EXPECT_TRUE (matchesSchema (*document));
    // Exactly one file may be in each folder, so no temporary or backup file is left beside it.
    EXPECT_EQ ("PP1-B1-17.xml", fileNames (eslogDir));
    EXPECT_EQ (signedName ("PP1-B1-17"), fileNames (signedDir));
}

TEST_F (EslogSigningTest, eachFailureThrowsItsTextAndLeavesOnlyWhatItSays)
{
    auto& settings = SettingsStore::current();
    const auto p12 = fiscalPki().companyP12 (TestPki::Company::standard).getFullPathName();
    const auto missing = folder.getChildFile ("missing.p12").getFullPathName();
    // A file that exists and can be opened but holds a bare certificate, which separates the
    // reading error from the one for a missing file.
    const auto notP12 = fiscalPki().companyCertificate (TestPki::Company::standard).getFullPathName();
    struct Case
    {
        const char* what;
        // Called just before the run; it spoils either a setting or the invoice data, starting
        // from a state in which signing works.
        std::function<void (ERacunPodatki&)> arrange;
        juce::String thrown, eslogFiles, signedFiles;
    };
    // The file columns show how far the run came. Certificate errors leave both folders empty,
    // while a missing signed folder is noticed only after the unsigned file was written, so that
    // one stays. In the label each dot and slash becomes an underscore: "../x/PP1-B1-17" gives
    // "___x_PP1-B1-17" and the run succeeds. With an empty folder setting the path is "/" and the
    // name, at the root of the file system.
    const Case cases[] = {
        {"no certificate setting", [&] (ERacunPodatki&) { settings.removeValue (FiscalSettingKeys::eracunCert); },
         "p12_file not set", "", ""},
        {"a missing certificate file",
         [&] (ERacunPodatki&) { settings.setValue (FiscalSettingKeys::eracunCert, missing); },
         "unable to open: " + missing, "", ""},
        {"a file that is no PKCS#12",
         [&] (ERacunPodatki&) { settings.setValue (FiscalSettingKeys::eracunCert, notP12); },
         "unable to read certificate in: " + notP12, "", ""},
        {"a wrong password",
         [&] (ERacunPodatki&) { settings.setValue (FiscalSettingKeys::eracunPassword, "Kl3t-Rebula-Geslo-7390"); },
         "Error parsing PKCS#12 file: " + p12, "", ""},
        {"a document that cannot be built", [&] (ERacunPodatki& podatki) { podatki.prejemnik = 999999; },
         "Cannot create ESlog!", "", ""},
        {"no signed folder", [&] (ERacunPodatki&) { signedDir.deleteRecursively(); }, "Error signing message!",
         "PP1-B1-17.xml", ""},
        {"a label that climbs out of the folders", [&] (ERacunPodatki& podatki) { podatki.oznaka = "../x/PP1-B1-17"; },
         "", "___x_PP1-B1-17.xml", signedName ("___x_PP1-B1-17")},
        {"an empty e-invoice folder setting",
         [&] (ERacunPodatki&) { settings.setValue (FiscalSettingKeys::xmlEracunEslogDir, ""); },
         "Error writing filled file /PP1-B1-17.xml!", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes what the case before did: files left behind, a signed folder deleted, a
        // certificate, password or e-invoice folder setting changed. Without it a case would fail
        // for the reason of its predecessor.
        for (auto* dir : {&eslogDir, &signedDir})
        {
            dir->deleteRecursively();
            dir->createDirectory();
        }
        settings.setValue (FiscalSettingKeys::xmlEracunEslogDir, eslogDir.getFullPathName());
        useCertificate (TestPki::Company::standard);
        const auto rootFile = juce::File ("/PP1-B1-17.xml");
        // A file left there by an earlier run would make the check at the end of the round fail
        // without cause.
        rootFile.deleteFile();

        auto podatki = invoice();
        c.arrange (podatki);
        EXPECT_EQ (c.thrown, thrownBy ([&] { const ESlog eslog (podatki); }));
        EXPECT_EQ (c.eslogFiles, fileNames (eslogDir));
        // One case deletes the folder itself, and it must not have been created again with
        // something in it; a folder that is gone counts as empty.
        EXPECT_EQ (c.signedFiles, signedDir.isDirectory() ? fileNames (signedDir) : juce::String());
        // "../x" seen from the e-invoice folder.
        EXPECT_FALSE (folder.getChildFile ("x").exists());
        EXPECT_FALSE (rootFile.exists());
    }
}

TEST_F (EslogSigningTest, noKeyCertificateOrPasswordIsLeftInFilesOrTheLog)
{
    // Other programs share the temporary folder: only what changed during the run counts.
    const auto start = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2);
    // Has to exist before the run, since it is the run's log lines that are searched.
    LogCapture log;
    {
        const ESlog eslog (invoice());
    }
    EXPECT_FALSE (log.contains (TestPki::password));

    // The certificate is searched for in its binary form. The signed file rightly carries it in
    // base64, which does not match these bytes.
    juce::MemoryBlock der;
    const auto derFile = folder.getChildFile ("company.der");
    TestPki::openssl ({"x509", "-in", fiscalPki().companyCertificate (TestPki::Company::standard).getFullPathName(),
                       "-outform", "DER", "-out", derFile.getFullPathName()});
    derFile.loadFileAsData (der);
    // The file lies in the folder searched below and would be found as a copy of the certificate.
    derFile.deleteFile();
    // An empty pattern is found at position 0 of whatever is searched, so a failed conversion has
    // to stop the test here.
    ASSERT_GT (der.getSize(), 100u);

    juce::Array<juce::File> files;
    for (const auto& place :
         {juce::File::getSpecialLocation (juce::File::tempDirectory), folder, juce::File::getCurrentWorkingDirectory()})
        files.addArray (place.findChildFiles (juce::File::findFiles, place == folder));
    for (const auto& file : files)
    {
        // The test PKI keeps its own keys and certificates on disk and would be reported, so its
        // folder is left out, as are files over 50 MB and those not changed since the start.
        if (file.isAChildOf (fiscalPki().getFolder()) || file.getLastModificationTime() < start
            || file.getSize() > 50'000'000)
            continue;
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // Built with an explicit length, because binary files contain zero bytes at which a C
        // string would end.
        const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (std::string_view::npos, text.find ("PRIVATE KEY")) << file.getFullPathName();
        EXPECT_EQ (std::string_view::npos,
                   text.find (std::string_view (static_cast<const char*> (der.getData()), der.getSize())))
            << file.getFullPathName();
    }
}

TEST_F (EslogSigningTest, twoEInvoicesWithAFiscalMessageSignedBetweenThemAllVerify)
{
    auto first = invoice();
    {
        const ESlog eslog (first);
    }
    {
        // The fiscal message is built and signed between the two e-invoices. If either signer left
        // state of a shared library unusable for the other, this order would show it in the
        // message or in the second e-invoice.
        FiscalSettings fiscal ("https://127.0.0.1:9/v1/cash_registers");
        // Declared before the message, which is given its address, and therefore destroyed after
        // it.
        SQLtoXml data;
        TestMessage message (&data);
        message.build();
        EXPECT_TRUE (juce::File (message.getSignedFile()).existsAsFile());
    }
    auto second = invoice();
    // The label decides the file names; with the first one kept, the second run would replace the
    // files of the first.
    second.oznaka = "PP1-B1-18";
    {
        const ESlog eslog (second);
    }
    // Both are verified only after the last signing, so the first file must also have come through
    // the later runs unchanged.
    EXPECT_TRUE (
        ToolChecks::verifiesSignature (signedDir.getChildFile (signedName ("PP1-B1-17")), fiscalPki().rootCa()));
    EXPECT_TRUE (
        ToolChecks::verifiesSignature (signedDir.getChildFile (signedName ("PP1-B1-18")), fiscalPki().rootCa()));
}
