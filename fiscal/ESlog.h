#pragma once

#include "invoices/ERacunPodatki.h"

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

/**
    The e-invoice of one issued invoice in the eSLOG 1.6 simple-invoice
    format, written twice: unsigned into the e-invoice folder and, with an
    XML-DSig signature and XAdES 1.1.1 signed properties made with the
    company's e-invoice certificate, into the signed e-invoice folder.

    The whole run happens in the constructor; the object is destroyed right
    after. The key and the certificate stay in memory: no key or certificate
    file is ever written. The XML and signature libraries are the process-wide
    ones of XmlLibraries, shared with the fiscal messages and never shut down
    here. Runs on the thread that issues the invoice.
*/
class ESlog
{
public:
    /** The namespace of XML Schema instances and the published schema the
        document names. */
    static constexpr const char* schemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
    static constexpr const char* schemaLocation = "http://www.gzs.si/e-poslovanje/sheme/eSLOG_1-6_EnostavniRacun.xsd";

    /** The published namespaces of the signature and the `Type` of the
        reference to the invoice. */
    static constexpr const char* xadesNamespace = "http://uri.etsi.org/01903/v1.1.1#";
    static constexpr const char* dsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
    static constexpr const char* invoiceNamespace = "http://www.gzs.si/shemas/eslog/racun/1.5";

    /** Reads the certificate of `eracun_cert` (password `eracun_password`),
        builds the document, writes it into `xml_eracun_eslog_dir` and its
        signed copy into `xml_eracun_signed_eslog_dir`, each named after the
        record's label reduced to safe characters. Throws
        myexceptions::openSSLException for the certificate,
        myexceptions::xmlSecException when the libraries cannot be set up and
        myexceptions::ERacunException for the document and its files; nothing
        is written before the document is built, and a failed signing leaves
        the unsigned file. */
    explicit ESlog (ERacunPodatki podatki);
    ~ESlog();

    /** The unsigned document `IzdaniRacunEnostavni` with its `Racun` "data":
        the header, the text blocks, the three parties, the lines and the tax
        and amount summaries, in document order. The caller owns it. When a
        block cannot be built the cause is logged and
        myexceptions::ERacunException "Cannot create ESlog!" is thrown; nothing
        is returned then. */
    static std::unique_ptr<juce::XmlElement> buildDocument (const ERacunPodatki& podatki);

    /** The current local time as "%Y-%m-%dT%H:%M:%S", without zone. */
    static juce::String getDateStr();

    /** A label reduced to a file name that stays inside its folder: ASCII
        letters, digits, "-" and "_"; every other character becomes "_". */
    static juce::String safeFileName (const juce::String& label);

    const juce::String& getFilledFile() const noexcept { return filledFile; }
    const juce::String& getSignedFile() const noexcept { return signedFile; }

private:
    struct CertificateDeleter
    {
        void operator() (X509* cert) const noexcept { X509_free (cert); }
    };
    struct KeyDeleter
    {
        void operator() (EVP_PKEY* key) const noexcept { EVP_PKEY_free (key); }
    };

    void readCertificate();
    void writeFilledFile (const juce::XmlElement& document, const juce::String& name);
    void setCertDigest();
    void signMessage (const juce::String& oznaka);
    void writeSignedFile (const juce::String& name, xmlDocPtr document);

    juce::String filledFile, signedFile;
    juce::String eslogDir, signedEslogDir;
    juce::String p12File, p12Password;
    /** Released by signMessage, which needs its issuer and serial. */
    std::unique_ptr<X509, CertificateDeleter> certificate;
    std::unique_ptr<EVP_PKEY, KeyDeleter> privateKey;
    /** Base64 of the certificate's SHA-1 digest, with the encoder's final line feed. */
    juce::String certDigest;
    /** The libraries' shared preferences; not owned. */
    xsltSecurityPrefsPtr xsltSecurity = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ESlog)
};

/** The serial number of a certificate in decimal, "-" first for a negative one. */
juce::String certSerialDecimal (const ASN1_INTEGER* serial);

/** The signature library's error callback while an e-invoice is signed: logs
    "ERROR xmlsec! file:%s line:%d func:%s object:%s subject:%s reason:%d
    message:%s" under the tag xmlSecLoggerESlog. */
void xmlSecLoggerESlog (const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                        int reason, const char* message);
