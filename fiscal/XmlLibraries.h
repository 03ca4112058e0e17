#pragma once

#include <libxslt/security.h>

/**
    The process-wide state of libxml2, of libxslt's security preferences and of
    xmlsec with its OpenSSL back end.

    These libraries keep global state that every user shares: the fiscal
    messages, the e-invoice signer, the bank import and the business-register
    session. So it is set up once, by the first user that calls ensure(), and
    shut down only when the process exits; no user ever tears it down under
    another one.

    The parser's process-wide defaults are left as libxml2 ships them (no DTD
    loading, no entity substitution): every reader of outside XML asks for the
    options it needs (see safeParseOptions).
*/
class XmlLibraries
{
public:
    /** Sets the libraries up when that has not happened yet. Throws
        myexceptions::xmlSecException with the failing step's text; nothing is
        left half set up, and a later call tries again. Safe from any thread. */
    static void ensure();

    /** The XSLT security preferences made the library's default (reading and
        writing files, creating folders and network access forbidden); owned
        here, valid after ensure() until exit. */
    static xsltSecurityPrefsPtr securityPrefs() noexcept;

    /** libxml2 parser options for documents from outside and for our own
        request files: no DTD loading, no entity substitution, no network. */
    static int safeParseOptions() noexcept;
};

/** The signature library's error callback: logs "ERROR: xmlsec Error! file:%s
    line:%d func:%s object:%s subject:%s reason:%d message:%s" under the tag
    xmlSecLogger. */
void xmlSecLogger (const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                   int reason, const char* message);
