#include "Furs.h"
#include "FursIdentifiers.h"
#include "XmlLibraries.h"

#include "data/MostrelLog.h"
#include "data/MyExceptions.h"

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

namespace
{
    constexpr const char* tag = "Furs::signMessage";

    [[maybe_unused]] const char* const shownTexts[] = {
        NEEDS_TRANS ("Error: Cannot sign outgoing message!"),
    };

    struct DocumentDeleter
    {
        void operator() (xmlDoc* doc) const noexcept { xmlFreeDoc (doc); }
    };
    struct ContextDeleter
    {
        void operator() (xmlSecDSigCtx* context) const noexcept { xmlSecDSigCtxDestroy (context); }
    };
    struct XmlMemoryDeleter
    {
        void operator() (xmlChar* bytes) const noexcept { xmlFree (bytes); }
    };

    [[noreturn]] void fail (const juce::String& text)
    {
        throw myexceptions::xmlSecException (text);
    }

    [[noreturn]] void fail (const char* logLine, const char* text)
    {
        MostrelLog::write (tag, logLine);
        fail (juce::String (text));
    }

    xmlNodePtr firstChildElement (xmlNodePtr node)
    {
        return node != nullptr ? xmlFirstElementChild (node) : nullptr;
    }

    // The issuer in the one-line form /C=SI/O=Example/CN=Example CA, written as
    // C=SI, O=Example, CN=Example CA.
    juce::String issuerText (X509* certificate)
    {
        char line[1000]{};
        if (certificate == nullptr
            || X509_NAME_oneline (X509_get_issuer_name (certificate), line, sizeof (line)) == nullptr)
        {
            MostrelLog::write (tag, "inside siging 9a");
            return {};
        }
        auto text = juce::String::fromUTF8 (line);
        if (text.startsWithChar ('/'))
            text = text.substring (1);
        return text.replace ("/", ", ");
    }
} // namespace

void Furs::signMessage()
{
    MostrelLog::write (tag, "inside siging");

    std::unique_ptr<xmlDoc, DocumentDeleter> doc;
    std::unique_ptr<xmlSecDSigCtx, ContextDeleter> context;

    try
    {
        const auto file = fileAt (filledFile);
        juce::MemoryBlock bytes;
        if (!file.existsAsFile() || !file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != file.getSize())
        {
            MostrelLog::write (tag, "ERROR: unable to load filled file " + filledFile);
            fail ("Error: unable to load filled file " + filledFile);
        }

        doc.reset (xmlReadMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize(),
                                  filledFile.toRawUTF8(), nullptr, XmlLibraries::safeParseOptions()));
        auto* root = doc != nullptr ? xmlDocGetRootElement (doc.get()) : nullptr;
        if (root == nullptr)
            fail ("Error: unable to parse filled file " + filledFile);

        auto* signNode =
            xmlSecTmplSignatureCreate (doc.get(), xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id, nullptr);
        if (signNode == nullptr)
            fail ("Error: failed to create signature template");

        auto* request = firstChildElement (firstChildElement (root));
        if (request == nullptr)
        {
            xmlFreeNode (signNode);
            fail ("NO Id in BPR");
        }
        xmlAddChild (request, signNode);

        auto* idAttribute = xmlHasProp (request, BAD_CAST "Id");
        if (idAttribute == nullptr || idAttribute->children == nullptr)
            fail ("NO Id in BPR");
        std::unique_ptr<xmlChar, XmlMemoryDeleter> idValue (xmlNodeListGetString (doc.get(), idAttribute->children, 1));
        if (idValue == nullptr)
            fail ("no \"name\" attribute");
        if (xmlGetID (doc.get(), idValue.get()) == nullptr)
            xmlAddID (nullptr, doc.get(), idValue.get(), idAttribute);

        auto* reference =
            xmlSecTmplSignatureAddReference (signNode, xmlSecTransformSha1Id, nullptr, BAD_CAST "#data", nullptr);
        if (reference == nullptr)
            fail ("Error: failed to add reference to signature template");
        if (xmlSecTmplReferenceAddTransform (reference, xmlSecTransformEnvelopedId) == nullptr)
            fail ("Error: failed to add enveloped transform to reference");

        context.reset (xmlSecDSigCtxCreate (nullptr));
        if (context == nullptr)
            fail ("Error: failed to create signature context");

        context->signKey = xmlSecCryptoAppKeyLoad (p12File.toRawUTF8(), xmlSecKeyDataFormatPkcs12,
                                                   p12Password.toRawUTF8(), nullptr, nullptr);
        if (context->signKey == nullptr)
        {
            MostrelLog::write (tag, "inside siging 2 break");
            fail ("Error: failed to load private and public key from " + p12File);
        }

        auto* keyInfo = xmlSecTmplSignatureEnsureKeyInfo (signNode, nullptr);
        if (keyInfo == nullptr)
            fail ("ERROR: failed to add key info", "Error: failed to add key info");
        auto* x509Data = xmlSecTmplKeyInfoAddX509Data (keyInfo);
        if (x509Data == nullptr)
            fail ("ERROR: failed to add X509Data node", "Error: failed to add X509Data node");
        auto* issuerSerial = xmlSecTmplX509DataAddIssuerSerial (x509Data);
        if (issuerSerial == nullptr)
            fail ("ERROR: failed to add x509SerialNode node", "Error: failed to add x509SerialNode node");

        MostrelLog::write (tag, "inside siging 9");
        const auto issuer = issuerText (certificate.get());
        const auto serial =
            certificate != nullptr ? getSerialNumber (X509_get0_serialNumber (certificate.get())) : juce::String();

        if (xmlSecTmplX509IssuerSerialAddIssuerName (issuerSerial, BAD_CAST issuer.toRawUTF8()) == nullptr)
            fail ("ERROR: failed to add X509IssuerSerialAddIssuerName node",
                  "Error: failed to add X509IssuerSerialAddIssuerName node");
        if (xmlSecTmplX509IssuerSerialAddSerialNumber (issuerSerial, BAD_CAST serial.toRawUTF8()) == nullptr)
            fail ("ERROR: failed to add x509SerialNumber node", "Error: failed to add x509SerialNumber node");
        if (xmlSecTmplX509DataAddSubjectName (x509Data) == nullptr)
            fail ("ERROR: failed to add x509SubjectName node", "Error: failed to add x509SubjectName node");

        xmlSecErrorsSetCallback (&xmlSecLogger);

        const int result = xmlSecDSigCtxSign (context.get(), signNode);
        if (result < 0)
        {
            MostrelLog::writeFormatted (tag, "ERROR: signature failed:%d", result);
            fail ("Error: signature failed");
        }

        writeSignedFile (uuid + "_signed", doc.get());

        MostrelLog::write (tag, "inside siging 22");
        certificate.reset();
        context.reset();
        doc.reset();
        MostrelLog::write (tag, "Successfully signed document!");
    }
    catch (const myexceptions::xmlSecException& e)
    {
        certificate.reset();
        context.reset();
        doc.reset();
        writeNote (juce::String::fromUTF8 (e.what()) + "Error: Cannot sign outgoing message");
        throw myexceptions::xmlSecException ("Error: Cannot sign outgoing message!");
    }
}

void Furs::writeSignedFile (const juce::String& name, xmlDocPtr document)
{
    signedFile = signedDir + "/" + name + ".xml";

    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc (document, &bytes, &size, reinterpret_cast<const char*> (document->encoding));
    std::unique_ptr<xmlChar, XmlMemoryDeleter> owned (bytes);

    if (owned == nullptr || !writeFileBytes (signedFile, owned.get(), (std::size_t) size))
        throw myexceptions::xmlSecException ("Cannot write to signed output file.");
}
