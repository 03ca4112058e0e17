#include "Furs.h"
#include "FursTime.h"
#include "FursXml.h"
#include "XmlLibraries.h"
#include "XmlPointers.h"
#include "XmlSecFailure.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

namespace
{
    constexpr const char* verifyTag = "Furs::checkReturnSignature";
    constexpr const char* readTag = "Furs::checkErrors";
    constexpr const char* invalidText = "Error: Signature of reply from Furs server is INVALID!";
    constexpr const char* unreadableReply = "error getting xml from file: ";

    [[maybe_unused]] const char* const replyShownTexts[] = {
        NEEDS_TRANS ("Error: Signature of reply from Furs server is INVALID!"),
        NEEDS_TRANS ("Error: Cannot check signature!"),
        NEEDS_TRANS ("Error in reply from Furs server!"),
    };

    bool hasQualifiedName (xmlNodePtr node, const char* prefix, const char* name)
    {
        return node->type == XML_ELEMENT_NODE && xmlStrEqual (node->name, BAD_CAST name) && node->ns != nullptr
               && xmlStrEqual (node->ns->prefix, BAD_CAST prefix);
    }

    // The element the readers of the reply take (Furs::findResponseElement):
    // the first element of the root's first "soapenv:Body". A reply without
    // such a body is read as nothing, so the element below the root's first
    // child is checked instead and the reading then fails on the missing body.
    xmlNodePtr responseElementOf (xmlNodePtr root)
    {
        for (auto* child = xmlFirstElementChild (root); child != nullptr; child = xmlNextElementSibling (child))
            if (hasQualifiedName (child, "soapenv", "Body"))
                return xmlFirstElementChild (child);

        auto* first = xmlFirstElementChild (root);
        return first != nullptr ? xmlFirstElementChild (first) : nullptr;
    }

    // What xmlsec calls a valid signature only says that whatever its one
    // reference points at is intact. It must point at the response element
    // itself, by that element's Id, or a signed part elsewhere in the reply
    // would vouch for a forged response.
    bool coversResponse (xmlSecDSigCtxPtr context, xmlDocPtr doc, xmlNodePtr response, const xmlChar* id)
    {
        if (xmlSecPtrListGetSize (&context->signedInfoReferences) != 1)
            return false;
        auto* reference =
            static_cast<xmlSecDSigReferenceCtxPtr> (xmlSecPtrListGetItem (&context->signedInfoReferences, 0));
        if (reference == nullptr || reference->status != xmlSecDSigStatusSucceeded || reference->uri == nullptr)
            return false;
        if (juce::String::fromUTF8 (reinterpret_cast<const char*> (reference->uri))
            != "#" + juce::String::fromUTF8 (reinterpret_cast<const char*> (id)))
            return false;

        auto* target = xmlGetID (doc, id);
        return target != nullptr && target->parent == response;
    }

    // The replies are signed over their response element with the enveloped
    // transform, a canonicalisation and a digest; a reference that fetches or
    // filters anything else is not accepted.
    void restrictReferences (xmlSecDSigCtxPtr context)
    {
        context->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
        context->keyInfoReadCtx.retrievalMethodCtx.enabledUris = xmlSecTransformUriTypeSameDocument;
        for (auto id : {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
                        xmlSecTransformInclC14N11Id, xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId,
                        xmlSecTransformExclC14NWithCommentsId, xmlSecTransformSha1Id, xmlSecTransformSha224Id,
                        xmlSecTransformSha256Id, xmlSecTransformSha384Id, xmlSecTransformSha512Id})
            xmlSecDSigCtxEnableReferenceTransform (context, id);
    }

    // Only a certificate ties the signing key to the authority: a raw key or a
    // named key in the reply vouches for nothing, so the key information is
    // read for X.509 data alone, and a certificate that does not chain to the
    // trusted store gives no key.
    bool readKeysFromCertificatesOnly (xmlSecDSigCtxPtr context)
    {
        auto& reading = context->keyInfoReadCtx;
        reading.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_STOP_ON_INVALID_CERT;
        reading.flags &= ~XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
        return xmlSecPtrListAdd (&reading.enabledKeyData, (xmlSecPtr) xmlSecKeyDataX509Id) >= 0;
    }

    bool signedWithTrustedCertificate (xmlSecDSigCtxPtr context)
    {
        if (context->signKey == nullptr)
            return false;
        auto* certificates = xmlSecKeyGetData (context->signKey, xmlSecKeyDataX509Id);
        return certificates != nullptr && xmlSecOpenSSLKeyDataX509GetKeyCert (certificates) != nullptr;
    }
} // namespace

const juce::XmlElement* Furs::findResponseElement (const juce::XmlElement& root)
{
    auto* body = root.getChildByName ("soapenv:Body");
    return body != nullptr ? FursXml::firstElementChild (*body) : nullptr;
}

void Furs::checkReturnSignature()
{
    XmlPointers::KeysManager keys;
    XmlPointers::Document doc;
    XmlPointers::SignatureContext context;
    bool valid = false;

    try
    {
        keys.reset (xmlSecKeysMngrCreate());
        if (keys == nullptr)
            XmlSecFailure::raise ("Error: failed to create keys manager.");
        if (xmlSecCryptoAppDefaultKeysMngrInit (keys.get()) < 0)
            XmlSecFailure::raise ("Error: failed to initialize keys manager.");
        if (xmlSecCryptoAppKeysMngrCertLoad (keys.get(), signatureCheckCert.toRawUTF8(), xmlSecKeyDataFormatPem,
                                             xmlSecKeyDataTypeTrusted)
            < 0)
            XmlSecFailure::raise ("Error: failed to load pem certificate from " + signatureCheckCert);

        // The bytes as received, not the file: what the file holds may be
        // another text, or nothing when it could not be written.
        doc.reset (xmlReadMemory (static_cast<const char*> (reply.getData()), (int) reply.getSize(),
                                  replyFile.toRawUTF8(), nullptr, XmlLibraries::safeParseOptions()));
        auto* root = doc != nullptr ? xmlDocGetRootElement (doc.get()) : nullptr;
        if (root == nullptr)
            XmlSecFailure::raise ("Error: unable to parse file " + replyFile);

        // A document type declaration could make identifiers or pull in files;
        // the service never sends one.
        if (doc->intSubset != nullptr || doc->extSubset != nullptr)
            XmlSecFailure::raise ("Error: document type declaration in reply file " + replyFile);

        auto* signature = xmlSecFindNode (root, xmlSecNodeSignature, xmlSecDSigNs);
        if (signature == nullptr)
            XmlSecFailure::raise ("Error: start node not found in " + replyFile);

        auto* response = responseElementOf (root);
        auto* idAttribute = response != nullptr ? xmlHasProp (response, BAD_CAST "Id") : nullptr;
        if (idAttribute == nullptr || idAttribute->children == nullptr)
            XmlSecFailure::raise ("Error: NO Id in BPR");
        XmlPointers::XmlMemory id (xmlNodeListGetString (doc.get(), idAttribute->children, 1));
        if (id == nullptr)
            XmlSecFailure::raise ("Error: NO Name for id attribute");
        if (xmlGetID (doc.get(), id.get()) == nullptr)
            xmlAddID (nullptr, doc.get(), id.get(), idAttribute);

        context.reset (xmlSecDSigCtxCreate (keys.get()));
        if (context == nullptr)
            XmlSecFailure::raise ("Error: failed to create signature context");
        restrictReferences (context.get());
        if (!readKeysFromCertificatesOnly (context.get()))
            XmlSecFailure::raise ("Error: failed to restrict key information");

        if (xmlSecDSigCtxVerify (context.get(), signature) < 0)
            XmlSecFailure::raise ("Error: signature verify");

        valid = context->status == xmlSecDSigStatusSucceeded && signedWithTrustedCertificate (context.get())
                && coversResponse (context.get(), doc.get(), response, id.get());
    }
    catch (const myexceptions::xmlSecException& e)
    {
        writeNote (juce::String::fromUTF8 (e.what()));
        context.reset();
        doc.reset();
        keys.reset();
        throw myexceptions::xmlSecException ("Error: Cannot check signature!");
    }

    context.reset();
    doc.reset();
    keys.reset();

    if (!valid)
    {
        MostrelLog::write (verifyTag, "Signature is INVALID");
        writeNote (invalidText);
        throw myexceptions::xmlSecException (invalidText);
    }

    MostrelLog::write (verifyTag, "Signature is OK");
    MostrelLog::write (verifyTag, "Return signature is OK!");
}

void Furs::checkErrors()
{
    try
    {
        // Read from text: a reader given a file would fetch the files that a
        // document type declaration names as entities.
        const auto text = replyText();
        if (text.contains ("<!DOCTYPE"))
            throw myexceptions::FursException (juce::String (unreadableReply) + "document type declaration");

        juce::XmlDocument reader (text);
        const auto root = reader.getDocumentElement();
        if (root == nullptr)
            throw myexceptions::FursException (unreadableReply + reader.getLastParseError());

        if (root->getChildByName ("soapenv:Body") == nullptr)
            throw myexceptions::FursException (juce::String (unreadableReply) + "soapenv:Body");
        auto* response = findResponseElement (*root);
        if (response == nullptr)
            throw myexceptions::FursException (juce::String (unreadableReply) + "response element");
        auto* header = response->getChildByName ("fu:Header");
        if (header == nullptr)
            throw myexceptions::FursException (juce::String (unreadableReply) + "fu:Header");

        // A signed reply proves only that the service wrote it: a genuine
        // reply to another message, given again, would confirm this one with
        // that message's outcome. Nothing of it is taken, not even its time.
        auto* answered = header->getChildByName ("fu:MessageID");
        const auto answeredId = answered != nullptr ? FursXml::textOf (*answered).trim() : juce::String();
        if (answeredId.isEmpty())
            throw myexceptions::FursException ("Reply without MessageID");
        // A UUID is the same in either case, and services differ in the case they answer in.
        if (!answeredId.equalsIgnoreCase (uuid))
            throw myexceptions::FursException ("Reply to another message: " + answeredId.substring (0, 36));

        if (auto* dateTime = header->getChildByName ("fu:DateTime");
            dateTime != nullptr && messageID != 0 && data != nullptr)
            data->sqlQueryNA ("UPDATE fumessage SET datetime_r='"
                                  + MySQLtoXml::escapeString (isoToSqlDateTime (FursXml::textOf (*dateTime).trim()))
                                  + "' WHERE id=" + juce::String (messageID) + ";",
                              true);

        auto* error = response->getChildByName ("fu:Error");
        if (error == nullptr)
        {
            MostrelLog::write (readTag, "reply is ok!");
            return;
        }

        juce::String parts[2];
        const char* names[] = {"fu:ErrorCode", "fu:ErrorMessage"};
        for (int i = 0; i < 2; ++i)
        {
            auto* element = error->getChildByName (names[i]);
            parts[i] = element != nullptr ? FursXml::textOf (*element) : juce::String();
            if (parts[i].isEmpty())
                throw myexceptions::FursException (juce::String (unreadableReply) + names[i]);
            MostrelLog::writeFormatted (readTag, "Error in xml reply:%s", parts[i].toRawUTF8());
        }
        throw myexceptions::FursException ("Error in xml reply: " + parts[0] + ": " + parts[1]);
    }
    catch (const myexceptions::FursException& e)
    {
        if (!writeNote (juce::String::fromUTF8 (e.what())))
            MostrelLog::write (readTag, "ERROR Cannot update fumessage with Error message!");
        throw myexceptions::FursException ("Error in reply from Furs server!");
    }
}
