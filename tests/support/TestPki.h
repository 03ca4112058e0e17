#pragma once

#include <juce_core/juce_core.h>

/**
    A small public-key infrastructure made for a test run with the `openssl`
    program, in a folder of the test's: a root CA with the service's TLS
    certificates, company certificates as password-protected PKCS#12 files, a
    signing CA with the key that stands for the service's signing authority,
    and a foreign CA with the same kinds of certificate that nobody trusts.
    Nothing of it is kept in the source tree.

    Making one takes a few seconds (RSA keys); share it across a suite.
    Throws std::runtime_error when `openssl` fails.
*/
class TestPki
{
public:
    /** The company certificates. All are issued by the root CA unless named
        otherwise, RSA 2048 with serial 0x1234 and OU = the tax number. */
    enum class Company
    {
        standard,      ///< OU "12345678"
        twoUnits,      ///< OU "11111111", then "  87654321  "
        noUnit,        ///< no OU at all
        rsa1024,       ///< a 1024-bit key
        longSerial,    ///< a 16-byte serial (longSerialHex)
        legacyCipher,  ///< standard, its PKCS#12 encrypted with RC2 and 3DES
        foreignIssuer, ///< standard's subject, issued by the foreign CA
        winery         ///< OU "55667788", the company of the scenario tests
    };

    /** Where a TLS server's certificate comes from. */
    enum class Server
    {
        standard,  ///< root CA, for 127.0.0.1 and localhost
        otherHost, ///< root CA, for another host name only
        foreignCa  ///< foreign CA, for 127.0.0.1 and localhost
    };

    explicit TestPki (const juce::File& folder);

    /** The test PKI of this process, made on first use in a temporary folder
        that is removed at exit. */
    static const TestPki& shared();

    /** The password of every PKCS#12 file. */
    static constexpr const char* password = "Kl3t-Rebula-Geslo-7391";

    static constexpr const char* taxNumber = "12345678";
    static constexpr const char* longSerialHex = "5A0102030405060708090A0B0C0D0E0F";

    juce::File companyP12 (Company which) const;
    /** The company certificate alone, PEM. */
    juce::File companyCertificate (Company which) const;
    /** The private key of every company certificate but the 1024-bit one, PEM. */
    juce::File companyKey() const { return file ("company.key"); }

    juce::File rootCa() const { return file ("root-ca.crt"); }
    juce::File serverCertificate (Server which) const;
    juce::File serverKey() const { return file ("server.key"); }

    /** The service's signing authority (what `CA_signature_check_cert` names). */
    juce::File signingCa() const { return file ("signing-ca.crt"); }
    juce::File signingCertificate() const { return file ("signer.crt"); }
    juce::File signingKey() const { return file ("signer.key"); }

    juce::File foreignCa() const { return file ("foreign-ca.crt"); }
    juce::File foreignSigningCertificate() const { return file ("foreign-signer.crt"); }
    juce::File foreignSigningKey() const { return file ("foreign-signer.key"); }

    /** Runs `openssl` with these arguments; its output, or throws. */
    static juce::String openssl (const juce::StringArray& arguments);

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    void makeKey (const juce::String& name, int bits) const;
    void makeCa (const juce::String& name, const juce::String& subject) const;
    void issue (const juce::String& name, const juce::String& key, const juce::String& subject, const juce::String& ca,
                const juce::String& serial, const juce::String& extensions) const;
    void exportP12 (const juce::String& name, const juce::String& key, const juce::String& certificate,
                    bool legacy) const;

    juce::File folder;
};
