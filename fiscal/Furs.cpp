/*
 * Sets up what a fiscal message needs before its request is built: the settings, the key and
 * certificate, the HTTPS handle and the XML libraries; it also holds the helpers for folders,
 * files and the journal row. The constructor's order matters, because readCertificate and
 * prepareTransfer take their paths, password and address from settings read before them. Each step
 * throws when it fails, so a constructed message holds a key, a certificate and a handle. After
 * that, messageID decides whether notes reach the journal, and fileAt turns the configured paths
 * into files.
 */
#include "Furs.h"

#include "OpenSslProviders.h"
#include "XmlLibraries.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/system/PrivateFiles.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"

#include <openssl/pkcs12.h>

namespace
{
    constexpr const char* fursTag = "Furs::Furs";

    // A null logFormat reads the value without logging it, which is how the password stays out of
    // the log. Any other format needs one %s for the value.
    juce::String readSetting (const SettingKey& key, const char* logFormat)
    {
        const auto value = SettingsStore::current().getValue (key);
        if (logFormat != nullptr)
            MostrelLog::writeFormatted (fursTag, logFormat, value.toRawUTF8());
        return value;
    }

    // Texts the screens show translated.
    [[maybe_unused]] const char* const fursShownTexts[] = {
        NEEDS_TRANS ("p12_file not set"),         NEEDS_TRANS ("unable to open p12_file"),
        NEEDS_TRANS ("Cannot read private key."), NEEDS_TRANS ("Cannot read public key."),
        NEEDS_TRANS ("Cannot initialize CURL!"),  NEEDS_TRANS ("Error in loading the electronic signature library!"),
    };
} // namespace

Furs::Furs (SQLtoXml* dataObject) : data (dataObject)
{
    MostrelLog::write (fursTag, "inside furs");

    filledDir = readSetting (FiscalSettingKeys::xmlFilledDir, "xml_filled_dir:%s");
    signedDir = readSetting (FiscalSettingKeys::xmlSignedDir, "xml_signed_dir:%s");
    replyDir = readSetting (FiscalSettingKeys::xmlReplyDir, "xml_reply_dir:%s");
    p12File = readSetting (FiscalSettingKeys::p12File, nullptr);

    // An empty path would resolve to the working folder and fail in readCertificate as a file that
    // cannot be opened; stopping here names the missing setting instead.
    if (p12File.isEmpty())
    {
        MostrelLog::write (fursTag, "ERROR: p12_file is empty and not set");
        throw myexceptions::openSSLException ("p12_file not set");
    }

    MostrelLog::writeFormatted (fursTag, "p12_file:%s", p12File.toRawUTF8());
    trustedCertificatesFile = readSetting (FiscalSettingKeys::trustedCertificatesFile, "trusted_certificates_file:%s");
    signatureCheckCert = readSetting (FiscalSettingKeys::caSignatureCheckCert, "CA_signature_check_cert:%s");
    p12Password = readSetting (FiscalSettingKeys::fursPassword, nullptr);
    fursUrl = readSetting (FiscalSettingKeys::fursUrl, nullptr);

    readCertificate();
    prepareTransfer();

    MostrelLog::write (fursTag, "Initializing signing with xmlsec");
    MostrelLog::write (fursTag, "no XMLSEC_NO_XSLT");
    try
    {
        XmlLibraries::ensure();
    }
    catch (const myexceptions::xmlSecException& e)
    {
        // The library's own reason goes to the log, while the caller gets the fixed text that
        // fursShownTexts lists for translation.
        certificate.reset();
        privateKey.reset();
        curl.reset();
        MostrelLog::write (fursTag, juce::String::fromUTF8 (e.what()));
        throw myexceptions::xmlSecException ("Error in loading the electronic signature library!");
    }
    xsltSecurityPrefs = XmlLibraries::securityPrefs();

    MostrelLog::write (fursTag, "end of furs");
}

Furs::~Furs() = default;

// Takes the private key, the certificate and the holder's tax number from the PKCS#12 file. A file
// that is missing, cannot be decoded or does not open with the password gives one and the same
// shown text; only the log line tells the cases apart.
void Furs::readCertificate()
{
    // Company certificates from older tools use RC2 or 3DES.
    OpenSslProviders::loadLegacy();

    juce::MemoryBlock bytes;
    const auto file = fileAt (p12File);
    if (!file.existsAsFile() || !file.loadFileAsData (bytes))
    {
        MostrelLog::write (fursTag, "ERROR: unable to open p12_file: " + p12File);
        throw myexceptions::openSSLException ("unable to open p12_file");
    }

    // d2i_PKCS12 moves the pointer it is given past the bytes it has read, so it works on a cursor
    // and not on the block's own address.
    auto* cursor = static_cast<const unsigned char*> (bytes.getData());
    std::unique_ptr<PKCS12, decltype (&PKCS12_free)> p12 (d2i_PKCS12 (nullptr, &cursor, (long) bytes.getSize()),
                                                          &PKCS12_free);
    if (p12 == nullptr)
    {
        MostrelLog::write (fursTag, "ERROR: unable to read certificate in p12_file");
        throw myexceptions::openSSLException ("unable to open p12_file");
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Further authority certificates in the file are not taken (no list given).
    if (PKCS12_parse (p12.get(), p12Password.toRawUTF8(), &key, &cert, nullptr) != 1)
    {
        MostrelLog::write (fursTag, "ERROR parsing p12_file");
        throw myexceptions::openSSLException ("unable to open p12_file");
    }
    p12.reset();
    // The members take ownership before the null tests, so the throws below leak neither object.
    // Both tests are needed, because a parse can succeed on a file that lacks the key or the
    // certificate.
    privateKey.reset (key);
    certificate.reset (cert);

    if (privateKey == nullptr)
    {
        MostrelLog::write (fursTag, "ERROR:cannot read private key");
        throw myexceptions::openSSLException ("Cannot read private key.");
    }
    if (certificate == nullptr)
    {
        MostrelLog::write (fursTag, "ERROR:cannot read public key");
        throw myexceptions::openSSLException ("Cannot read public key.");
    }

    // The holder's tax number is its organizational unit; the last one counts.
    auto* subject = X509_get_subject_name (certificate.get());
    // Starting from -1 finds the first unit, and passing the last index finds the next, until a
    // negative index ends the loop. Each unit overwrites the one before: "Sales" followed by
    // "12345679" leaves 12345679, and a subject without units leaves taxNumber empty.
    for (int i = X509_NAME_get_index_by_NID (subject, NID_organizationalUnitName, -1); i >= 0;
         i = X509_NAME_get_index_by_NID (subject, NID_organizationalUnitName, i))
    {
        unsigned char* text = nullptr;
        const int length = ASN1_STRING_to_UTF8 (&text, X509_NAME_ENTRY_get_data (X509_NAME_get_entry (subject, i)));
        // A negative length means the entry could not be converted: the value of an earlier unit
        // then stays, and freeing the null text does nothing.
        if (length >= 0)
            taxNumber = juce::String::fromUTF8 (reinterpret_cast<const char*> (text), length).trim();
        OPENSSL_free (text);
    }
}

// Sets the options that do not depend on the request; sendMessage adds the body, the headers and
// the target for the reply. libcurl copies the strings given here, so the handle does not point
// into the members.
void Furs::prepareTransfer()
{
    MostrelLog::write (fursTag, "Initializing CURL");
    curl.reset (curl_easy_init());
    if (curl == nullptr)
    {
        certificate.reset();
        privateKey.reset();
        MostrelLog::write (fursTag, "ERROR:cannot initialize CURL!");
        throw myexceptions::curlException ("Cannot initialize CURL!");
    }

    MostrelLog::writeFormatted (fursTag, "setting connection parameters:%s", fursUrl.toRawUTF8());
    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, fursUrl.toRawUTF8());
    // The file that supplies the signing key also identifies the client in the TLS handshake.
    // libcurl opens it again by its path, so it must still be there when the message is sent.
    curl_easy_setopt (handle, CURLOPT_SSLCERT, p12File.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt (handle, CURLOPT_KEYPASSWD, p12Password.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_VERBOSE, 1L);
    // This is a lower bound: TLS 1.2 or a later version is accepted.
    curl_easy_setopt (handle, CURLOPT_SSLVERSION, (long) CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, 10L);
    // The 20 seconds cover the whole transfer including the connection, so the 10 seconds above
    // are part of them and not added to them.
    curl_easy_setopt (handle, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, "Linux C libcurl");
    // The signed request goes only over verified TLS: libcurl refuses any
    // other scheme before it connects, and a redirect cannot leave https.
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Only the configured file is trusted, not also the system's folder that
    // libcurl adds by default.
    curl_easy_setopt (handle, CURLOPT_CAINFO, trustedCertificatesFile.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_CAPATH, nullptr);
    // The service and its name are always verified; tests trust their own CA.
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
}

// Under MySQL's LOCK TABLES a session can use only the tables it has locked, so a caller that
// holds locks must have included the journal before writeNote runs.
void Furs::addLockTables (TableLocks& tables)
{
    tables.addWriteLock ("fumessage");
}

bool Furs::writeNote (const juce::String& note)
{
    // Before the journal row exists there is nothing to update, so a note on an early failure is
    // dropped and false comes back.
    if (messageID == 0 || data == nullptr)
        return false;
    // A note can carry error text with quotes in it, which would end the SQL string early if it
    // were not escaped.
    return data->sqlQueryNA ("UPDATE fumessage SET opomba='" + MySQLtoXml::escapeString (note.trim())
                                 + "' WHERE id=" + juce::String (messageID) + ";",
                             true);
}

juce::File Furs::fileAt (const juce::String& path)
{
    // getChildFile returns an absolute path as it stands, so both kinds of setting work.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String Furs::prepareFolders() const
{
    // The replies folder is made again when the reply comes: a reply that
    // cannot be kept never undoes a confirmation.
    for (const auto* folder : {&filledDir, &signedDir})
    {
        // The first folder that fails ends the loop, so when both are unusable only the one for
        // filled requests is named. Nothing is thrown here: the caller gets the text.
        if (const auto made = PrivateFiles::makeFolder (fileAt (*folder)); made.failed())
        {
            // The file system's reason is in English: the log keeps it, and the
            // box names the folder and what to do in the user's language.
            MostrelLog::write ("Furs::prepareFolders", "ERROR: " + made.getErrorMessage());
            using myexceptions::myException;
            return myException::merge (myException::merge ("Fiscal folder refused", fileAt (*folder).getFullPathName()),
                                       "Fiscal folder advice");
        }
    }
    return {};
}

// A failure is logged here and its meaning left to the caller: sendMessage, for one, carries on
// with the reply it holds in memory.
bool Furs::writeFileBytes (const juce::String& path, const void* bytes, std::size_t size)
{
    const auto written = PrivateFiles::writeFile (fileAt (path), bytes, size);
    if (written.failed())
        MostrelLog::write ("Furs::writeFileBytes", "ERROR: " + written.getErrorMessage());
    return written.wasOk();
}
