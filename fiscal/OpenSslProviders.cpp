#include "OpenSslProviders.h"

#include "data/system/MostrelLog.h"

#include <openssl/provider.h>

#include <mutex>

namespace
{
    // Both are given back at exit, after main has returned: OpenSSL's own
    // clean-up frees only the providers nobody holds.
    struct Providers
    {
        ~Providers()
        {
            for (auto* handle : {legacy, standard})
                if (handle != nullptr)
                    OSSL_PROVIDER_unload (handle);
        }

        OSSL_PROVIDER* standard = nullptr;
        OSSL_PROVIDER* legacy = nullptr;
    };
} // namespace

void OpenSslProviders::loadLegacy()
{
    static std::once_flag once;
    static Providers providers;
    std::call_once (once,
                    []
                    {
                        // Loading any provider by hand switches off the implicit
                        // default one, so both are named.
                        providers.standard = OSSL_PROVIDER_load (nullptr, "default");
                        providers.legacy = OSSL_PROVIDER_load (nullptr, "legacy");
                        if (providers.standard == nullptr || providers.legacy == nullptr)
                            MostrelLog::write ("OpenSslProviders::loadLegacy",
                                               "WARNING: the legacy OpenSSL provider could not be loaded; "
                                               "PKCS#12 files with RC2 or 3DES cannot be opened");
                    });
}
