/*
 * Adds an enveloped XML signature to the written invoice file and saves the result as a second
 * file. signMessage parses the file, builds an empty signature template below the root, fills in
 * the XAdES properties, loads key and certificate into a signing context and lets xmlsec compute
 * the values in place. The order matters: everything the two references cover must be complete
 * before the signing call, and the tree must not change between that call and writeSignedFile.
 * Errors inside signMessage are raised as xmlSecException and end in its one catch block, which
 * logs them and throws a general one.
 */
#include "ESlog.h"
#include "FursIdentifiers.h"
#include "XmlLibraries.h"
#include "XmlPointers.h"
#include "XmlSecFailure.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <libxml/parser.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <ctime>
#include <iostream>

namespace
{
    constexpr const char* eslogSigningTag = "ESlog::signMessage";

    [[maybe_unused]] const char* const eslogSigningShownTexts[] = {
        NEEDS_TRANS ("Error: Cannot sign outgoing message!"),
    };

    // Only casts, because libxml2 takes its UTF-8 text as unsigned char. Nothing is copied, so the
    // text must live until the call that uses it returns.
    const xmlChar* xml (const char* text)
    {
        return reinterpret_cast<const xmlChar*> (text);
    }

    // Registers the element's Id attribute as an XML ID so that "#..." references find it.
    void registerId (xmlDocPtr doc, xmlNodePtr element, const char* missing)
    {
        auto* attribute = xmlHasProp (element, xml ("Id"));
        // An attribute with an empty value has no child node, so it counts as missing just like an
        // absent one.
        if (attribute == nullptr || attribute->children == nullptr)
            XmlSecFailure::raise (missing);
        // xmlNodeListGetString returns a newly allocated string that the caller has to free, hence
        // the owner.
        XmlPointers::XmlMemory value (xmlNodeListGetString (doc, attribute->children, 1));
        if (value == nullptr)
            XmlSecFailure::raise ("no \"name\" attribute");
        // xmlAddID refuses a value that is already registered, so it is only called for a new one.
        if (xmlGetID (doc, value.get()) == nullptr)
            xmlAddID (nullptr, doc, value.get(), attribute);
    }

    // The issuer in the one-line form /C=SI/O=Example/CN=Example CA, written as
    // C=SI, O=Example, CN=Example CA.
    juce::String eslogIssuerText (X509* certificate)
    {
        // X509_NAME_oneline fills at most this buffer, terminator included, and cuts a longer
        // name.
        char line[1000]{};
        if (X509_NAME_oneline (X509_get_issuer_name (certificate), line, sizeof (line)) == nullptr)
            return {};
        auto text = juce::String::fromUTF8 (line);
        // Without dropping the first slash the replacement below would start the text with ", ".
        if (text.startsWithChar ('/'))
            text = text.substring (1);
        return text.replace ("/", ", ");
    }

    // QualifyingProperties of XAdES below the signature's Object; returns the
    // IssuerSerial element that still needs its XML-DSig children.
    xmlNodePtr addQualifyingProperties (xmlNodePtr object, xmlNsPtr xds, const juce::String& certDigest)
    {
        auto* qualifying = xmlNewChild (object, xds, xml ("QualifyingProperties"), nullptr);
        if (qualifying == nullptr)
            XmlSecFailure::raise ("Error: failed to add object to signature template");
        // Points back at the signature, so it must stay equal to the Id given to the template in
        // signMessage.
        xmlNewProp (qualifying, xml ("Target"), xml ("#SignatureId"));

        auto* signedProperties = xmlNewChild (qualifying, xds, xml ("SignedProperties"), nullptr);
        // The second reference in signMessage is "#SignedPropertiesId"; changing one without the
        // other leaves the reference without a target.
        xmlNewProp (signedProperties, xml ("Id"), xml ("SignedPropertiesId"));
        auto* signatureProperties = xmlNewChild (signedProperties, xds, xml ("SignedSignatureProperties"), nullptr);
        xmlNewTextChild (signatureProperties, xds, xml ("SigningTime"), xml (ESlog::getDateStr().toRawUTF8()));

        auto* cert = xmlNewChild (xmlNewChild (signatureProperties, xds, xml ("SigningCertificate"), nullptr), xds,
                                  xml ("Cert"), nullptr);
        auto* digest = xmlNewChild (cert, xds, xml ("CertDigest"), nullptr);
        auto* method = xmlNewChild (digest, xds, xml ("DigestMethod"), nullptr);
        // Names the algorithm setCertDigest used for certDigest; the two have to change together.
        xmlNewProp (method, xml ("Algorithm"), xmlSecHrefSha1);
        xmlNewTextChild (digest, xds, xml ("DigestValue"), xml (certDigest.toRawUTF8()));
        auto* issuerSerial = xmlNewChild (cert, xds, xml ("IssuerSerial"), nullptr);

        auto* policy = xmlNewChild (signatureProperties, xds, xml ("SignaturePolicyIdentifier"), nullptr);
        xmlNewChild (policy, xds, xml ("SignaturePolicyImplied"), nullptr);

        // The document is parsed without a DTD, so nothing declares this Id as an ID by itself,
        // and the reference to it could not be resolved.
        registerId (qualifying->doc, signedProperties, "NO Id in SignedProperties");
        return issuerSerial;
    }
} // namespace

// Needs filledFile, privateKey, certificate and certDigest to be set. It releases the certificate
// on success and on an xmlSecException, so it can run once per object; the private key stays with
// the object.
void ESlog::signMessage (const juce::String& oznaka)
{
    MostrelLog::write (eslogSigningTag, "enter");

    // Both owners stand outside the try block so that the catch block can release them. The
    // context is always let go before the document, since it works on nodes of that tree.
    XmlPointers::Document doc;
    XmlPointers::SignatureContext context;

    try
    {
        const auto file = juce::File (filledFile);
        juce::MemoryBlock bytes;
        if (!file.existsAsFile() || !file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != file.getSize())
        {
            MostrelLog::write (eslogSigningTag, "ERROR: unable to load filled file " + filledFile);
            XmlSecFailure::raise ("Error: unable to load filled file " + filledFile);
        }

        // Our own file, but read like any other: no DTD, no entities.
        doc.reset (xmlReadMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize(),
                                  filledFile.toRawUTF8(), nullptr, XmlLibraries::safeParseOptions()));
        auto* root = doc != nullptr ? xmlDocGetRootElement (doc.get()) : nullptr;
        if (root == nullptr)
        {
            MostrelLog::write (eslogSigningTag, "ERROR: unable to parse filled file " + filledFile);
            XmlSecFailure::raise ("Error: unable to parse filled file " + filledFile);
        }
        // Both prefixes are declared on the root before signing. Inclusive canonicalization takes
        // the namespaces in scope into the digested form of a referenced element, so a declaration
        // added later would change the digests.
        auto* xds = xmlNewNs (root, xml (xadesNamespace), xml ("xds"));
        xmlNewNs (root, xml (dsigNamespace), xml ("ds"));

        // Only a template: inclusive C14N for SignedInfo and RSA with SHA-1 for the signature,
        // with the value itself still empty.
        auto* signNode = xmlSecTmplSignatureCreateNsPref (doc.get(), xmlSecTransformInclC14NId,
                                                          xmlSecTransformRsaSha1Id, xml ("SignatureId"), xml ("ds"));
        if (signNode == nullptr)
            XmlSecFailure::raise ("Error: failed to create signature template");
        // The invoice element is looked up before the signature is appended, while it is the first
        // element below the root.
        auto* racun = xmlFirstElementChild (root);
        // From here the tree owns the signature node, so a later throw frees it together with the
        // document.
        xmlAddChild (root, signNode);

        if (racun == nullptr || racun == signNode)
            XmlSecFailure::raise ("NO Id in BPR");
        registerId (doc.get(), racun, "NO Id in BPR");
        registerId (doc.get(), signNode, "NO Id in signNode");

        // The namespace has no "#" at its end, so the separator is added here; the XAdES namespace
        // below already ends in one.
        const auto racunType = juce::String (invoiceNamespace) + "#Racun";
        // "#data" is the Id that buildDocument gives the invoice element. The digest value stays
        // empty until the signing call.
        if (xmlSecTmplSignatureAddReference (signNode, xmlSecTransformSha1Id, nullptr, xml ("#data"),
                                             xml (racunType.toRawUTF8()))
            == nullptr)
            XmlSecFailure::raise ("Error: failed to add reference to signature template");
        const auto propertiesType = juce::String (xadesNamespace) + "SignedProperties";
        // The second reference puts the signing time, the certificate digest and the issuer under
        // the signature as well.
        xmlSecTmplSignatureAddReference (signNode, xmlSecTransformSha1Id, nullptr, xml ("#SignedPropertiesId"),
                                         xml (propertiesType.toRawUTF8()));

        auto* object = xmlSecTmplSignatureAddObject (signNode, nullptr, nullptr, nullptr);
        if (object == nullptr)
        {
            std::cerr << "Error: failed to add object to signature template" << std::endl;
            XmlSecFailure::raise ("Error: failed to add object to signature template");
        }
        // The returned element is still empty; issuer and serial go in further down, before
        // signing.
        auto* issuerSerial = addQualifyingProperties (object, xds, certDigest);

        // The context gets no key manager, so the signing key has to be set on it by hand.
        context.reset (xmlSecDSigCtxCreate (nullptr));
        if (context == nullptr)
            XmlSecFailure::raise ("Error: failed to create signature context");

        XmlPointers::SignKey key (xmlSecKeyCreate());
        // The adopting call takes over one reference to the key. The extra one taken here lets
        // privateKey keep its own, and it is given back when the adoption fails.
        EVP_PKEY_up_ref (privateKey.get());
        auto* keyValue = xmlSecOpenSSLEvpKeyAdopt (privateKey.get());
        if (keyValue == nullptr)
            EVP_PKEY_free (privateKey.get());
        // The key takes over keyValue only when xmlSecKeySetValue succeeds, so on failure it is
        // destroyed here.
        if (key == nullptr || keyValue == nullptr || xmlSecKeySetValue (key.get(), keyValue) < 0)
        {
            if (keyValue != nullptr)
                xmlSecKeyDataDestroy (keyValue);
            XmlSecFailure::raise ("Error: failed to load private pem key from " + p12File);
        }
        auto* x509 = xmlSecKeyEnsureData (key.get(), xmlSecOpenSSLKeyDataX509Id);
        // A copy, because the key data takes over what it adopts, while the member is still needed
        // for the issuer and the serial.
        X509* keyCert = X509_dup (certificate.get());
        if (x509 == nullptr || keyCert == nullptr || xmlSecOpenSSLKeyDataX509AdoptKeyCert (x509, keyCert) < 0)
        {
            // A failed adoption leaves the copy with this method; X509_free accepts a null
            // pointer.
            X509_free (keyCert);
            XmlSecFailure::raise ("Error: failed to load public pem key from " + p12File);
        }
        // Each adopting call takes ownership of its pointer, so the certificate list needs a copy
        // of its own; one object passed to both calls would be freed twice.
        X509* listedCert = X509_dup (certificate.get());
        if (listedCert == nullptr || xmlSecOpenSSLKeyDataX509AdoptCert (x509, listedCert) < 0)
        {
            X509_free (listedCert);
            XmlSecFailure::raise ("Error: failed to load public pem key from " + p12File);
        }
        // The context owns the key from here and destroys it with itself.
        context->signKey = key.release();

        auto* keyInfo = xmlSecTmplSignatureEnsureKeyInfo (signNode, nullptr);
        if (keyInfo == nullptr)
        {
            MostrelLog::write (eslogSigningTag, "ERROR: failed to add key info");
            XmlSecFailure::raise ("Error: failed to add key info");
        }
        auto* x509Data = xmlSecTmplKeyInfoAddX509Data (keyInfo);
        if (x509Data == nullptr)
            XmlSecFailure::raise ("Error: failed to add X509Data node");
        // An empty placeholder: the signing call writes the certificate held in the key into it.
        if (xmlSecTmplX509DataAddCertificate (x509Data) == nullptr)
            XmlSecFailure::raise ("Error: failed to add x509CertificateNode node");

        const auto issuer = eslogIssuerText (certificate.get());
        const auto serial = certSerialDecimal (X509_get0_serialNumber (certificate.get()));
        // These two children belong to the part covered by "#SignedPropertiesId", so they must be
        // in place before its digest is computed.
        if (xmlSecTmplX509IssuerSerialAddIssuerName (issuerSerial, xml (issuer.toRawUTF8())) == nullptr)
        {
            MostrelLog::write (eslogSigningTag, "ERROR: failed to add X509IssuerSerialAddIssuerName node");
            XmlSecFailure::raise ("Error: failed to add X509IssuerSerialAddIssuerName node");
        }
        if (xmlSecTmplX509IssuerSerialAddSerialNumber (issuerSerial, xml (serial.toRawUTF8())) == nullptr)
        {
            MostrelLog::write (eslogSigningTag, "ERROR: failed to add x509SerialNumber node");
            XmlSecFailure::raise ("Error: failed to add x509SerialNumber node");
        }

        // The callback is process-wide: xmlsec errors keep going to this logger until another
        // callback is set.
        xmlSecErrorsSetCallback (&xmlSecLoggerESlog);
        // Computes both digests, then the signature over SignedInfo, and writes the values into
        // the nodes of doc. A negative result means failure.
        const int result = xmlSecDSigCtxSign (context.get(), signNode);
        if (result < 0)
        {
            MostrelLog::writeFormatted (eslogSigningTag, "ERROR: signature failed:%d", result);
            XmlSecFailure::raise ("Error: signature failed");
        }

        // A translation is text like any other: the name still stays inside its folder.
        writeSignedFile (safeFileName (oznaka + TRANS ("_signed")), doc.get());

        MostrelLog::write (eslogSigningTag, "inside siging 22");
        certificate.reset();
        context.reset();
        doc.reset();
        MostrelLog::write (eslogSigningTag, "Successfully signed document!");
        MostrelLog::write (eslogSigningTag, "exit");
    }
    catch (const myexceptions::xmlSecException& e)
    {
        // The detailed text stays in the log; the constructor, which catches this type, receives
        // only the general message.
        certificate.reset();
        context.reset();
        doc.reset();
        MostrelLog::write (eslogSigningTag, juce::String::fromUTF8 (e.what()));
        throw myexceptions::xmlSecException ("Error: Cannot sign outgoing message!");
    }
}

// Writes the signed tree and leaves its path in signedFile. It throws xmlSecException so that the
// catch block in signMessage also covers a failed write.
void ESlog::writeSignedFile (const juce::String& name, xmlDocPtr document)
{
    // An empty folder setting would put the file into the root of the file system.
    const auto folder = signedEslogDir.isNotEmpty()
                            ? juce::File::getCurrentWorkingDirectory().getChildFile (signedEslogDir)
                            : juce::File();
    const auto target = folder != juce::File() ? folder.getChildFile (name + ".xml") : juce::File();
    signedFile = target != juce::File() ? target.getFullPathName() : signedEslogDir + "/" + name + ".xml";

    // The dump adds no indentation, since new white space inside the signed elements would break
    // their digests. The buffer is allocated by libxml2 and passes to an owner right after.
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc (document, &bytes, &size, reinterpret_cast<const char*> (document->encoding));
    XmlPointers::XmlMemory owned (bytes);

    // The folder must already exist; it is not created here. The path test comes before the write,
    // so a target outside the folder is never touched.
    if (owned == nullptr || size <= 0 || target == juce::File() || !target.isAChildOf (folder) || !folder.isDirectory()
        || !target.replaceWithData (owned.get(), (std::size_t) size))
        throw myexceptions::xmlSecException ("Cannot write to signed output file.");
}

juce::String ESlog::getDateStr()
{
    const auto now = std::time (nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so other threads converting times cannot disturb
    // it.
    localtime_r (&now, &local);
    char buffer[100]{};
    std::strftime (buffer, sizeof (buffer), "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

juce::String certSerialDecimal (const ASN1_INTEGER* serial)
{
    return getSerialNumber (serial);
}

void xmlSecLoggerESlog (const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                        int reason, const char* message)
{
    // xmlsec may leave texts out, and a null pointer is not a valid argument for %s.
    auto text = [] (const char* s) { return s != nullptr ? s : ""; };
    MostrelLog::writeFormatted (
        "xmlSecLoggerESlog", "ERROR xmlsec! file:%s line:%d func:%s object:%s subject:%s reason:%d message:%s",
        text (file), line, text (func), text (errorObject), text (errorSubject), reason, text (message));
}
