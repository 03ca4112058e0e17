#include "XmlLibraries.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <libxml/parser.h>
#include <libxslt/xslt.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmlsec.h>

#include <mutex>

namespace
{
    constexpr const char* librariesTag = "Furs::Furs";

    // Lives from the first successful set-up until exit, when its destructor
    // shuts the libraries down (after main has returned, so after every user).
    struct LibraryState
    {
        LibraryState()
        {
            xmlInitParser();
            // Reports an incompatible library on its own error stream.
            xmlCheckVersion (20903);

            prefs = xsltNewSecurityPrefs();
            for (auto option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
                xsltSetSecurityPrefs (prefs, option, xsltSecurityForbid);
            xsltSetDefaultSecurityPrefs (prefs);

            if (xmlSecInit() < 0)
                fail ("ERROR: xmlsec initialization failed.", "Error: xmlsec initialization failed.", 0);

            if (xmlSecCheckVersionExt (1, 2, 20, xmlSecCheckVersionABICompatible) != 1)
                fail ("ERROR: loaded xmlsec library version is not compatible.",
                      "Error: loaded xmlsec library version is not compatible.", 1);

            if (xmlSecCryptoAppInit (nullptr) < 0 || xmlSecCryptoInit() < 0)
                fail ("ERROR: xmlsec-crypto initialization failed.", "Error: xmlsec-crypto initialization failed.", 1);
        }

        ~LibraryState() { shutDown (2); }

        // Undoes the set-up up to the given stage: 0 parser and XSLT, 1 also
        // xmlsec, 2 also its OpenSSL layer. The OpenSSL application layer is
        // left to OpenSSL's own exit handler: newer xmlsec releases end OpenSSL
        // there, which would break the settings store still writing on its way out.
        void shutDown (int stage)
        {
            if (stage >= 2)
                xmlSecCryptoShutdown();
            if (stage >= 1)
                xmlSecShutdown();
            xsltSetDefaultSecurityPrefs (nullptr);
            xsltFreeSecurityPrefs (prefs);
            prefs = nullptr;
            xsltCleanupGlobals();
            xmlCleanupParser();
        }

        [[noreturn]] void fail (const char* logLine, const char* text, int stage)
        {
            MostrelLog::write (librariesTag, logLine);
            shutDown (stage);
            throw myexceptions::xmlSecException (text);
        }

        xsltSecurityPrefsPtr prefs = nullptr;
    };

    std::once_flag once;

    std::unique_ptr<LibraryState>& state()
    {
        static std::unique_ptr<LibraryState> holder;
        return holder;
    }
} // namespace

void XmlLibraries::ensure()
{
    // call_once runs the set-up again on the next call when it threw.
    std::call_once (once, [] { state() = std::make_unique<LibraryState>(); });
}

xsltSecurityPrefsPtr XmlLibraries::securityPrefs() noexcept
{
    return state() != nullptr ? state()->prefs : nullptr;
}

int XmlLibraries::safeParseOptions() noexcept
{
    return XML_PARSE_NONET;
}

void xmlSecLogger (const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                   int reason, const char* message)
{
    auto text = [] (const char* s) { return s != nullptr ? s : ""; };
    MostrelLog::writeFormatted (
        "xmlSecLogger", "ERROR: xmlsec Error! file:%s line:%d func:%s object:%s subject:%s reason:%d message:%s",
        text (file), line, text (func), text (errorObject), text (errorSubject), reason, text (message));
}
