#pragma once

#include "data/session/SQLtoXml.h"
#include "data/session/TableLocks.h"

#include <curl/curl.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <memory>

/**
    The base of every message to the tax administration's fiscal-verification
    service: the service settings, the company certificate with the tax number
    it carries, one prepared HTTPS handle, the message's identity and files,
    its row in the message journal `fumessage`, and the exchange.

    A concrete message's constructor builds its request, inserts its journal
    row, writes the filled request and calls signMessage; the caller then calls
    sendMessage once, reads the outcome and destroys the message. Every step
    throws the myexceptions family; the journal row's `opomba` says why a
    message failed ("OK" only after a complete exchange), and the request and
    reply files stay in their folders.

    The password of the certificate file is never logged and never written;
    the private key and the certificate stay in memory. Message thread (or any
    one thread); several messages may be alive at once.
*/
class Furs
{
public:
    /** Reads the settings and the company certificate and prepares the HTTPS
        handle and the XML libraries. The data object is the caller's (not
        owned); every journal statement runs on it, inside its table locks.
        Throws myexceptions::openSSLException, curlException or xmlSecException
        (nothing is journalled: no row exists yet). */
    explicit Furs (SQLtoXml* data);

    virtual ~Furs();

    /** Posts the signed request, keeps the reply in memory and in its file,
        verifies its signature and hands it to processReply; the journal says
        "OK" when this returns. The reply is read from memory: one whose file
        cannot be written still confirms the message, and
        getReplyFileProblem then says so (the caller tells the user).
        Throws myexceptions::curlException for the transfer, and whatever
        checkReturnSignature and processReply throw; a reply that fails the
        signature check never reaches processReply. Blocks for at most 20 s of
        transfer. */
    void sendMessage();

    /** Empty unless the last exchange could not write its reply file: then
        the text that was logged, naming the file. */
    const juce::String& getReplyFileProblem() const noexcept { return replyFileProblem; }

    /** Adds "fumessage" to the data object's write-lock list, for callers that
        send messages while they hold table locks. */
    static void addLockTables (TableLocks& tables);

    /** Tax number of the certificate's holder (its last organizational unit). */
    const juce::String& getTaxNumber() const noexcept { return taxNumber; }
    const juce::String& getUuid() const noexcept { return uuid; }
    int getMessageID() const noexcept { return messageID; }
    const juce::String& getFilledFile() const noexcept { return filledFile; }
    const juce::String& getSignedFile() const noexcept { return signedFile; }
    const juce::String& getReplyFile() const noexcept { return replyFile; }

protected:
    /** The concrete message's handling of a reply whose signature is verified;
        begins with checkErrors. */
    virtual void processReply() = 0;

    /** Signs filledFile into signedDir/<uuid>_signed.xml and sets signedFile;
        releases the certificate, so a message is signed once. Throws
        myexceptions::xmlSecException "Error: Cannot sign outgoing message!"
        after journalling the cause. */
    virtual void signMessage();

    /** Returns when the reply carries a valid signature, by a certificate that
        chains to signatureCheckCert, over the response element that
        checkErrors reads. Otherwise throws myexceptions::xmlSecException
        "Error: Signature of reply from Furs server is INVALID!" or "Error:
        Cannot check signature!" after journalling. */
    virtual void checkReturnSignature();

    /** Returns when the reply answers this message (its header's MessageID
        is uuid, in either case, with blanks around it) and reports no error, after storing its header time in
        `datetime_r`. A reply that names no message or another one is a failed
        reply like one reporting an error, and nothing of it is stored: each
        throws myexceptions::FursException "Error in reply from Furs server!"
        after journalling why. */
    void checkErrors();

    /** Writes the document to signedDir/<name>.xml and sets signedFile. Throws
        myexceptions::xmlSecException "Cannot write to signed output file.". */
    void writeSignedFile (const juce::String& name, xmlDocPtr document);

    /** Sets the journal row's `opomba` to the note, trimmed; false when the
        statement failed (which changes no outcome). Nothing while messageID is 0. */
    bool writeNote (const juce::String& note);

    /** The reply as text, as its bytes declare or mark their encoding. */
    juce::String replyText() const;

    /** A path from the settings as a file; a relative one counts from the
        working folder. */
    static juce::File fileAt (const juce::String& path);

    /** Makes those of the message's request folders (requests, signed
        requests) that are missing, and checks that each can keep the user's
        private files. Empty when they can; otherwise the refusal to throw,
        its pieces joined for translation, naming the folder and what to do. */
    juce::String prepareFolders() const;

    /** The response element of a reply as every reader takes it: the first
        element inside the root's first "soapenv:Body"; null when missing. */
    static const juce::XmlElement* findResponseElement (const juce::XmlElement& root);

    struct CurlDeleter
    {
        void operator() (CURL* handle) const noexcept { curl_easy_cleanup (handle); }
    };
    struct CertificateDeleter
    {
        void operator() (X509* cert) const noexcept { X509_free (cert); }
    };
    struct KeyDeleter
    {
        void operator() (EVP_PKEY* key) const noexcept { EVP_PKEY_free (key); }
    };

    std::unique_ptr<CURL, CurlDeleter> curl;
    juce::String uuid;
    /** The complete header line that names the operation, e.g. "SOAPAction: /invoices". */
    juce::String soapAction;
    /** Key of the message's `fumessage` row; 0 until it is written. */
    int messageID = 0;
    juce::String filledFile, signedFile, replyFile;
    /** The reply's bytes as received; every reader of the reply takes them. */
    juce::MemoryBlock reply;
    juce::String replyFileProblem;
    juce::String p12File, p12Password;
    juce::String filledDir;
    /** Released by the first signing, which needs its issuer and serial. */
    std::unique_ptr<X509, CertificateDeleter> certificate;
    std::unique_ptr<EVP_PKEY, KeyDeleter> privateKey;
    juce::String signedDir, replyDir;
    juce::String trustedCertificatesFile, signatureCheckCert;
    juce::String fursUrl;
    /** Seconds since 1970, set by getNowStr. */
    std::int64_t messageTime = 0;
    juce::String taxNumber;
    SQLtoXml* data = nullptr;
    /** The process-wide XSLT security preferences (owned by XmlLibraries). */
    xsltSecurityPrefsPtr xsltSecurityPrefs = nullptr;

private:
    friend juce::String getNowStr (Furs& message);

    void readCertificate();
    void prepareTransfer();

    /** Replaces a file's content, readable by the user alone from its first
        byte (PrivateFiles::writeFile); false when it cannot be written (a
        missing folder is not made). */
    static bool writeFileBytes (const juce::String& path, const void* bytes, std::size_t size);

    JUCE_DECLARE_NON_COPYABLE (Furs)
};
