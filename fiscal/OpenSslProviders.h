#pragma once

/**
    OpenSSL's algorithm providers beyond the default one.

    Company certificates made by older tools are PKCS#12 files encrypted with
    RC2 or 3DES, which OpenSSL 3 keeps in its legacy provider. Loading it beside
    the default provider lets the certificate reader, the HTTPS client and the
    signature library open such files too.
*/
class OpenSslProviders
{
public:
    /** Loads the default and the legacy provider into OpenSSL's default
        context, once per process; a missing legacy module is logged and only
        old files fail then. Safe from any thread. */
    static void loadLegacy();
};
