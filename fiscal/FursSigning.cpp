/*
 * Signs the filled request file with xmlsec and writes the signed copy. signMessage parses the
 * file, puts a signature template inside the request element, completes the template's key
 * information and signs the tree in memory; writeSignedFile then dumps that tree and keeps its
 * path in signedFile. An xmlSecException from any of these steps ends in one handler, which
 * releases the objects, writes a note and throws a general text. The certificate member is
 * released on success and in that handler, so a further call needs it set again to name the issuer
 * and serial.
 */
#include "Furs.h"
#include "FursIdentifiers.h"
#include "XmlLibraries.h"
#include "XmlPointers.h"
#include "XmlSecFailure.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

namespace
{
    constexpr const char* fursSigningTag = "Furs::signMessage";

    [[maybe_unused]] const char* const fursSigningShownTexts[] = {
        NEEDS_TRANS ("Error: Cannot sign outgoing message!"),
    };

    // Does not return, so code after a failed null check may rely on the pointer it tested.
    [[noreturn]] void failLogged (const char* logLine, const char* text)
    {
        MostrelLog::write (fursSigningTag, logLine);
        XmlSecFailure::raise (juce::String (text));
    }

    // Null passes through, so calls can be nested and one null test on the result covers a missing
    // parent as well as a missing child.
    xmlNodePtr firstChildElement (xmlNodePtr node)
    {
        return node != nullptr ? xmlFirstElementChild (node) : nullptr;
    }

    // The issuer in the one-line form /C=SI/O=Example/CN=Example CA, written as
    // C=SI, O=Example, CN=Example CA.
    juce::String fursIssuerText (X509* certificate)
    {
        // X509_NAME_oneline fills at most this buffer, terminator included, so a longer issuer
        // name is cut. Without a certificate the text is empty and signing goes on.
        char line[1000]{};
        if (certificate == nullptr
            || X509_NAME_oneline (X509_get_issuer_name (certificate), line, sizeof (line)) == nullptr)
        {
            MostrelLog::write (fursSigningTag, "inside siging 9a");
            return {};
        }
        auto text = juce::String::fromUTF8 (line);
        // The leading slash has to go before the replacement below, or the text would begin with
        // ", ".
        if (text.startsWithChar ('/'))
            text = text.substring (1);
        return text.replace ("/", ", ");
    }
} // namespace

void Furs::signMessage()
{
    MostrelLog::write (fursSigningTag, "inside siging");

    XmlPointers::Document doc;
    XmlPointers::SignatureContext context;

    try
    {
        const auto file = fileAt (filledFile);
        juce::MemoryBlock bytes;
        // The size comparison rejects a file that was read only in part, which would otherwise
        // reach the parser incomplete.
        if (!file.existsAsFile() || !file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != file.getSize())
        {
            MostrelLog::write (fursSigningTag, "ERROR: unable to load filled file " + filledFile);
            XmlSecFailure::raise ("Error: unable to load filled file " + filledFile);
        }

        doc.reset (xmlReadMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize(),
                                  filledFile.toRawUTF8(), nullptr, XmlLibraries::safeParseOptions()));
        auto* root = doc != nullptr ? xmlDocGetRootElement (doc.get()) : nullptr;
        if (root == nullptr)
            XmlSecFailure::raise ("Error: unable to parse filled file " + filledFile);

        // The new signature node belongs to no tree yet. Until xmlAddChild attaches it, an error
        // path must free it by hand, as the one below does; afterwards the document frees it.
        auto* signNode =
            xmlSecTmplSignatureCreate (doc.get(), xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id, nullptr);
        if (signNode == nullptr)
            XmlSecFailure::raise ("Error: failed to create signature template");

        // Takes the first child element of the root's first child element. For Envelope, Body,
        // Request that is Request; an element placed ahead of Body would be followed instead.
        auto* request = firstChildElement (firstChildElement (root));
        if (request == nullptr)
        {
            xmlFreeNode (signNode);
            XmlSecFailure::raise ("NO Id in BPR");
        }
        // The signature becomes the last child of the element it signs, which is why the reference
        // further down needs the enveloped transform.
        xmlAddChild (request, signNode);

        auto* idAttribute = xmlHasProp (request, BAD_CAST "Id");
        if (idAttribute == nullptr || idAttribute->children == nullptr)
            XmlSecFailure::raise ("NO Id in BPR");
        XmlPointers::XmlMemory idValue (xmlNodeListGetString (doc.get(), idAttribute->children, 1));
        if (idValue == nullptr)
            XmlSecFailure::raise ("no \"name\" attribute");
        // Without a document type declaration libxml2 does not treat "Id" as an identifier, so a
        // "#" reference could not find the element. Registering the attribute makes the lookup
        // work; a value already registered is left alone, since identifiers must be unique in a
        // document.
        if (xmlGetID (doc.get(), idValue.get()) == nullptr)
            xmlAddID (nullptr, doc.get(), idValue.get(), idAttribute);

        // The reference address is fixed, not built from the Id read above, so the request has to
        // carry the Id "data" for the signature to point at it.
        auto* reference =
            xmlSecTmplSignatureAddReference (signNode, xmlSecTransformSha1Id, nullptr, BAD_CAST "#data", nullptr);
        if (reference == nullptr)
            XmlSecFailure::raise ("Error: failed to add reference to signature template");
        // Leaves the signature element out of the digest. Otherwise the digest would cover the
        // node that signing itself fills in, and could not match afterwards.
        if (xmlSecTmplReferenceAddTransform (reference, xmlSecTransformEnvelopedId) == nullptr)
            XmlSecFailure::raise ("Error: failed to add enveloped transform to reference");

        // No keys manager is needed because the signing key is set directly below. The context
        // owns that key and destroys it with itself.
        context.reset (xmlSecDSigCtxCreate (nullptr));
        if (context == nullptr)
            XmlSecFailure::raise ("Error: failed to create signature context");

        context->signKey = xmlSecCryptoAppKeyLoad (p12File.toRawUTF8(), xmlSecKeyDataFormatPkcs12,
                                                   p12Password.toRawUTF8(), nullptr, nullptr);
        if (context->signKey == nullptr)
        {
            MostrelLog::write (fursSigningTag, "inside siging 2 break");
            XmlSecFailure::raise ("Error: failed to load private and public key from " + p12File);
        }

        auto* keyInfo = xmlSecTmplSignatureEnsureKeyInfo (signNode, nullptr);
        if (keyInfo == nullptr)
            failLogged ("ERROR: failed to add key info", "Error: failed to add key info");
        auto* x509Data = xmlSecTmplKeyInfoAddX509Data (keyInfo);
        if (x509Data == nullptr)
            failLogged ("ERROR: failed to add X509Data node", "Error: failed to add X509Data node");
        // The issuer and serial nodes get their text here from the certificate member, whereas the
        // subject name node is added empty and left for xmlsec to fill from the key's certificate
        // while signing.
        auto* issuerSerial = xmlSecTmplX509DataAddIssuerSerial (x509Data);
        if (issuerSerial == nullptr)
            failLogged ("ERROR: failed to add x509SerialNode node", "Error: failed to add x509SerialNode node");

        MostrelLog::write (fursSigningTag, "inside siging 9");
        const auto issuer = fursIssuerText (certificate.get());
        // Without a certificate the serial, like the issuer, is an empty text and not an error.
        const auto serial =
            certificate != nullptr ? getSerialNumber (X509_get0_serialNumber (certificate.get())) : juce::String();

        if (xmlSecTmplX509IssuerSerialAddIssuerName (issuerSerial, BAD_CAST issuer.toRawUTF8()) == nullptr)
            failLogged ("ERROR: failed to add X509IssuerSerialAddIssuerName node",
                        "Error: failed to add X509IssuerSerialAddIssuerName node");
        if (xmlSecTmplX509IssuerSerialAddSerialNumber (issuerSerial, BAD_CAST serial.toRawUTF8()) == nullptr)
            failLogged ("ERROR: failed to add x509SerialNumber node", "Error: failed to add x509SerialNumber node");
        if (xmlSecTmplX509DataAddSubjectName (x509Data) == nullptr)
            failLogged ("ERROR: failed to add x509SubjectName node", "Error: failed to add x509SubjectName node");

        // This callback is one setting for the whole process, and it stays in place after this
        // method returns. It is set before signing so that errors from that step reach
        // xmlSecLogger.
        xmlSecErrorsSetCallback (&xmlSecLogger);

        // Signing works in place: the digest and signature values are written into the template
        // nodes, so doc holds the signed document afterwards.
        const int result = xmlSecDSigCtxSign (context.get(), signNode);
        if (result < 0)
        {
            MostrelLog::writeFormatted (fursSigningTag, "ERROR: signature failed:%d", result);
            XmlSecFailure::raise ("Error: signature failed");
        }

        // Has to come before doc is released, since it dumps the same tree. Its exception is
        // caught below like the others.
        writeSignedFile (uuid + "_signed", doc.get());

        MostrelLog::write (fursSigningTag, "inside siging 22");
        certificate.reset();
        // The context goes before the document, because it can still point at nodes of that tree.
        context.reset();
        doc.reset();
        MostrelLog::write (fursSigningTag, "Successfully signed document!");
    }
    catch (const myexceptions::xmlSecException& e)
    {
        certificate.reset();
        context.reset();
        doc.reset();
        // The note keeps the specific cause, while the caller receives only the general text.
        writeNote (juce::String::fromUTF8 (e.what()) + "Error: Cannot sign outgoing message");
        throw myexceptions::xmlSecException ("Error: Cannot sign outgoing message!");
    }
}

void Furs::writeSignedFile (const juce::String& name, xmlDocPtr document)
{
    // The path is stored before writing, so signedFile names the new target even when the write
    // fails and this method throws.
    signedFile = signedDir + "/" + name + ".xml";

    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc (document, &bytes, &size, reinterpret_cast<const char*> (document->encoding));
    // Takes over the buffer that libxml2 allocated, so it is freed on return and on the throw
    // below. A failed dump leaves it null.
    XmlPointers::XmlMemory owned (bytes);

    if (owned == nullptr || !writeFileBytes (signedFile, owned.get(), (std::size_t) size))
        throw myexceptions::xmlSecException ("Cannot write to signed output file.");
}
