/*
 * Ties each C library handle to a stateless deleter, so a unique_ptr frees it on every way out of
 * a scope, exceptions included.
 */
#pragma once

#include <libxml/tree.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>

#include <memory>

/**
    Owning pointers to the libxml2 and xmlsec objects of the signing and the
    signature check, each freed by its library's own function.
*/
struct XmlPointers
{
    struct DocumentDeleter
    {
        /* Frees the whole tree, so node pointers into the document die with it. */
        void operator() (xmlDoc* doc) const noexcept { xmlFreeDoc (doc); }
    };
    struct ContextDeleter
    {
        /* The context also destroys the key set as its signKey, so such a key must be released
           from its SignKey first or it is freed twice. */
        void operator() (xmlSecDSigCtx* context) const noexcept { xmlSecDSigCtxDestroy (context); }
    };
    struct KeysManagerDeleter
    {
        void operator() (xmlSecKeysMngr* manager) const noexcept { xmlSecKeysMngrDestroy (manager); }
    };
    struct SignKeyDeleter
    {
        void operator() (xmlSecKey* key) const noexcept { xmlSecKeyDestroy (key); }
    };
    struct XmlMemoryDeleter
    {
        /* Memory from libxml2 must go back through its own, replaceable, free function. */
        void operator() (xmlChar* bytes) const noexcept { xmlFree (bytes); }
    };

    using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;
    using SignatureContext = std::unique_ptr<xmlSecDSigCtx, ContextDeleter>;
    using KeysManager = std::unique_ptr<xmlSecKeysMngr, KeysManagerDeleter>;
    using SignKey = std::unique_ptr<xmlSecKey, SignKeyDeleter>;
    using XmlMemory = std::unique_ptr<xmlChar, XmlMemoryDeleter>;
};
