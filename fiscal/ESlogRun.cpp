/*
 * Takes one e-invoice from the settings to two files on disk. The constructor calls the steps in a
 * fixed order, and they hand results on through members: readCertificate fills the key and the
 * certificate, setCertDigest hashes that certificate, and writeFilledFile leaves a path in
 * filledFile from which signMessage loads the document again. Failures that stop the run are
 * thrown as exceptions, so an object that finishes construction has both files written. Both file
 * names come from the same label, reduced by safeFileName.
 */
#include "ESlog.h"
#include "OpenSslProviders.h"
#include "XmlLibraries.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/pkcs12.h>

namespace
{
    // readCertificate and writeFilledFile log under this tag too, so a line with it need not come
    // from the constructor.
    constexpr const char* eslogTag = "ESlog::ESlog";

    // Texts the editor shows translated.
    [[maybe_unused]] const char* const eslogShownTexts[] = {
        NEEDS_TRANS ("unable to open: "),
        NEEDS_TRANS ("unable to read certificate in: "),
        NEEDS_TRANS ("Error parsing PKCS#12 file: "),
        NEEDS_TRANS ("Error writing filled file "),
        NEEDS_TRANS ("Error signing message!"),
        NEEDS_TRANS ("Cannot create ESlog!"),
    };

    // getChildFile takes an absolute path as it is and resolves a relative one against the current
    // working directory, so a setting may hold either.
    juce::File fileAt (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
} // namespace

ESlog::ESlog (ERacunPodatki podatki)
{
    MostrelLog::write (eslogTag, "enter");

    auto& settings = SettingsStore::current();
    p12File = settings.getValue (FiscalSettingKeys::eracunCert);
    if (p12File.isEmpty())
    {
        MostrelLog::write (eslogTag, "ERROR: p12_file is empty and not set");
        throw myexceptions::openSSLException ("p12_file not set");
    }
    MostrelLog::writeFormatted (eslogTag, "eracun p12_file:%s", p12File.toRawUTF8());
    p12Password = settings.getValue (FiscalSettingKeys::eracunPassword);

    readCertificate();
    // The digest is taken from the certificate member, so this can only follow readCertificate.
    setCertDigest();

    MostrelLog::write (eslogTag, "Initializing signing with xmlsec");
    // The detailed cause goes to the log; the caller gets one general text in the same exception
    // type.
    try
    {
        XmlLibraries::ensure();
    }
    catch (const myexceptions::xmlSecException& e)
    {
        certificate.reset();
        privateKey.reset();
        MostrelLog::write (eslogTag, juce::String::fromUTF8 (e.what()));
        throw myexceptions::xmlSecException ("Error in loading the electronic signature library!");
    }
    xsltSecurity = XmlLibraries::securityPrefs();

    // A failure from here on ends the constructor, which frees the key and the
    // certificate with the members.
    auto document = buildDocument (podatki);

    eslogDir = settings.getValue (FiscalSettingKeys::xmlEracunEslogDir);
    signedEslogDir = settings.getValue (FiscalSettingKeys::xmlEracunSignedEslogDir);
    const auto name = safeFileName (podatki.oznaka);
    writeFilledFile (*document, name);
    // signMessage parses the written file and not this tree, so the tree can go before signing
    // starts.
    document.reset();

    // signMessage has already logged the cause; here the failure takes the exception type that
    // callers also get for document and file errors.
    try
    {
        signMessage (name);
    }
    catch (const myexceptions::xmlSecException&)
    {
        MostrelLog::write (eslogTag, "Eracun: ERROR signing message!");
        throw myexceptions::ERacunException ("Error signing message!");
    }

    MostrelLog::write (eslogTag, "exit");
}

// The libraries are shared with every other signer of the process and stay up.
ESlog::~ESlog() = default;

// Decodes the PKCS#12 file into privateKey and certificate. On return both are set; on each throw
// both are empty.
void ESlog::readCertificate()
{
    // Certificates exported by older tools use RC2 or 3DES.
    OpenSslProviders::loadLegacy();

    juce::MemoryBlock bytes;
    const auto file = fileAt (p12File);
    // The size comparison turns a partly read file into an error instead of passing truncated data
    // to the decoder.
    if (!file.existsAsFile() || !file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != file.getSize())
    {
        MostrelLog::write (eslogTag, "ERROR: unable to open p12_file: " + p12File);
        throw myexceptions::openSSLException ("unable to open: " + p12File);
    }

    // d2i_PKCS12 moves the pointer it is given, so it gets a cursor of its own.
    auto* cursor = static_cast<const unsigned char*> (bytes.getData());
    std::unique_ptr<PKCS12, decltype (&PKCS12_free)> p12 (d2i_PKCS12 (nullptr, &cursor, (long) bytes.getSize()),
                                                          &PKCS12_free);
    // The file's bytes hold the protected key; they go as soon as it is decoded.
    bytes.fillWith (0);
    if (p12 == nullptr)
    {
        MostrelLog::write (eslogTag, "ERROR: unable to read certificate in p12_file");
        throw myexceptions::openSSLException ("unable to read certificate in: " + p12File);
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // The null last argument leaves out further certificates in the file. PKCS12_parse can succeed
    // without finding a key or a certificate, which is why both are tested again below.
    const bool parsed = PKCS12_parse (p12.get(), p12Password.toRawUTF8(), &key, &cert, nullptr) == 1;
    p12.reset();
    // Both pointers get their owners before the result is looked at, so neither outcome leaks
    // them.
    privateKey.reset (key);
    certificate.reset (cert);
    if (!parsed)
    {
        certificate.reset();
        privateKey.reset();
        MostrelLog::write (eslogTag, "ERROR parsing p12_file");
        throw myexceptions::openSSLException ("Error parsing PKCS#12 file: " + p12File);
    }

    if (privateKey == nullptr)
    {
        certificate.reset();
        MostrelLog::write (eslogTag, "ERROR: cannot read private key");
        throw myexceptions::openSSLException ("Cannot read private key.");
    }
    if (certificate == nullptr)
    {
        privateKey.reset();
        MostrelLog::write (eslogTag, "ERROR: cannot read public key");
        throw myexceptions::openSSLException ("Cannot read public key.");
    }
}

// Hashes the encoded certificate and sends the digest through a base64 filter into a memory
// buffer. SHA-1 gives 20 bytes, so the text is 28 characters plus the line feed.
void ESlog::setCertDigest()
{
    MostrelLog::write ("ESlog::setCertDigest", "inside");

    unsigned char digest[EVP_MAX_MD_SIZE]{};
    unsigned int length = 0;
    const auto* sha1 = EVP_get_digestbyname ("sha1");
    if (sha1 != nullptr && X509_digest (certificate.get(), sha1, digest, &length) == 1)
    {
        std::unique_ptr<BIO, decltype (&BIO_free_all)> chain (
            BIO_push (BIO_new (BIO_f_base64()), BIO_new (BIO_s_mem())), &BIO_free_all);
        // The filter holds back an unfinished line, and 20 bytes do not fill one, so the text
        // arrives only with the flush.
        BIO_write (chain.get(), digest, (int) length);
        (void) BIO_flush (chain.get());
        BUF_MEM* buffer = nullptr;
        // The buffer still belongs to the chain, so its text is copied before the chain goes out
        // of scope.
        BIO_get_mem_ptr (chain.get(), &buffer);
        if (buffer != nullptr)
            certDigest = juce::String::fromUTF8 (buffer->data, (int) buffer->length);
    }

    MostrelLog::write ("ESlog::setCertDigest", "outside");
}

void ESlog::writeFilledFile (const juce::XmlElement& document, const juce::String& name)
{
    // An empty folder setting would put the file into the root of the file system.
    const auto folder = eslogDir.isNotEmpty() ? fileAt (eslogDir) : juce::File();
    // A default-constructed File stands for the missing folder and fails the test below; the path
    // joined from the raw setting then only serves the error text.
    const auto target = folder != juce::File() ? folder.getChildFile (name + ".xml") : juce::File();
    filledFile = target != juce::File() ? target.getFullPathName() : eslogDir + "/" + name + ".xml";

    // The encoding named here goes into the XML declaration, and writeSignedFile later reuses the
    // encoding parsed from it.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "utf-8";
    format.lineWrapLength = 160;
    if (target == juce::File() || !target.isAChildOf (folder) || !document.writeTo (target, format))
    {
        MostrelLog::write (eslogTag, "Eracun: ERROR writing filled file " + filledFile + "!");
        throw myexceptions::ERacunException ("Error writing filled file " + filledFile + "!");
    }
}

juce::String ESlog::safeFileName (const juce::String& label)
{
    juce::String name;
    // The range test is needed because isLetterOrDigit alone also accepts letters beyond ASCII.
    // Each code point gives one character: "RAČ 1/25" becomes "RA__1_25".
    for (auto c : label)
        name << juce::String::charToString (
            (c < 0x80 && (juce::CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '_')) ? c : '_');
    // An empty label would otherwise give a file called just ".xml".
    return name.isNotEmpty() ? name : juce::String ("_");
}
