/*
 * Generates keys, CA certificates, leaf certificates and PKCS#12 files by running openssl once per
 * step, all in one folder. The constructor does the whole job in a fixed order, because each step
 * reads files that earlier ones wrote: keys, then CAs, then issued certificates, then exports.
 * Afterwards the object holds only the folder, and the accessors turn an enumerator into a file
 * name in it. The base names used in the constructor and in those accessors therefore have to
 * agree. A failing openssl call throws, which abandons the construction.
 */
#include "TestPki.h"

#include <stdexcept>

namespace
{
    const char* const serverExtensions = "basicConstraints=CA:FALSE\n"
                                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                         "extendedKeyUsage=serverAuth\n"
                                         "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    const char* const otherHostExtensions = "basicConstraints=CA:FALSE\n"
                                            "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                            "extendedKeyUsage=serverAuth\n"
                                            "subjectAltName=DNS:other-host.invalid\n";
    const char* const clientExtensions = "basicConstraints=CA:FALSE\n"
                                         "keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment\n"
                                         "extendedKeyUsage=clientAuth\n";
    const char* const signerExtensions = "basicConstraints=CA:FALSE\n"
                                         "keyUsage=critical,digitalSignature,nonRepudiation\n";

    // Shared by the standard, 1024-bit, long-serial and foreign-issuer certificates, so these
    // differ in key, serial or issuer but not in subject.
    const char* const companySubject = "/C=SI/O=Vinska klet Test d.o.o./OU=12345678/CN=Vinska klet Test";

    // Gives the base name under which the constructor writes the .crt and .p12 of that company. A
    // new enumerator needs a case here as well as an issue() and an exportP12() call with the same
    // name.
    juce::String companyName (TestPki::Company which)
    {
        switch (which)
        {
            case TestPki::Company::standard:
                return "company";
            case TestPki::Company::twoUnits:
                return "company-two-units";
            case TestPki::Company::noUnit:
                return "company-no-unit";
            case TestPki::Company::rsa1024:
                return "company-rsa1024";
            case TestPki::Company::longSerial:
                return "company-long-serial";
            case TestPki::Company::legacyCipher:
                return "company-legacy";
            case TestPki::Company::foreignIssuer:
                return "company-foreign";
            case TestPki::Company::winery:
                return "company-winery";
        }
        return {};
    }
} // namespace

// Runs the program directly with an argument list, without a shell, so paths and subjects
// containing blanks need no quoting. Standard output and error are read together, which puts
// openssl's own message into the exception text.
juce::String TestPki::openssl (const juce::StringArray& arguments)
{
    juce::StringArray command ("openssl");
    command.addArray (arguments);

    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        throw std::runtime_error ("cannot start openssl");
    // Reading until the output closes comes before the wait: a child blocked on a full pipe would
    // otherwise never finish. The wait then lets the exit code become available.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    if (process.getExitCode() != 0)
        throw std::runtime_error (("openssl " + arguments.joinIntoString (" ") + " failed: " + output).toStdString());
    return output;
}

const TestPki& TestPki::shared()
{
    // The member order matters: folder is initialised before pki, whose constructor takes it. The
    // static object is built once, on the first call, and its destructor removes the folder with
    // everything in it at exit.
    struct Shared
    {
        Shared() : folder (juce::File::createTempFile ("mostrel-pki")), pki (folder) {}
        ~Shared() { folder.deleteRecursively(); }

        juce::File folder;
        TestPki pki;
    };
    static Shared shared;
    return shared.pki;
}

TestPki::TestPki (const juce::File& where) : folder (where)
{
    // createTempFile() in shared() only picks an unused name, so the directory has to be made
    // before openssl can write into it.
    folder.createDirectory();

    makeKey ("root-ca.key", 2048);
    makeKey ("signing-ca.key", 2048);
    makeKey ("foreign-ca.key", 2048);
    makeKey ("server.key", 2048);
    makeKey ("company.key", 2048);
    makeKey ("company-rsa1024.key", 1024);
    // The signers can share the server's key: only their certificates differ.
    file ("server.key").copyFileTo (file ("signer.key"));
    file ("server.key").copyFileTo (file ("foreign-signer.key"));

    // Each CA signs itself with the key of the same base name, made above.
    makeCa ("root-ca", "/C=SI/O=Mostrel Test/CN=Mostrel Test Root CA");
    makeCa ("signing-ca", "/C=SI/O=Mostrel Test/CN=Mostrel Test Signing CA");
    makeCa ("foreign-ca", "/C=SI/O=Somebody Else/CN=Foreign Test CA");

    issue ("server", "server.key", "/C=SI/O=Mostrel Test/CN=127.0.0.1", "root-ca", "0x10", serverExtensions);
    issue ("server-other-host", "server.key", "/C=SI/O=Mostrel Test/CN=other-host.invalid", "root-ca", "0x11",
           otherHostExtensions);
    issue ("server-foreign", "server.key", "/C=SI/O=Somebody Else/CN=127.0.0.1", "foreign-ca", "0x12",
           serverExtensions);
    issue ("signer", "signer.key", "/C=SI/O=Mostrel Test/CN=Fiscal service signing key", "signing-ca", "0x20",
           signerExtensions);
    issue ("foreign-signer", "foreign-signer.key", "/C=SI/O=Somebody Else/CN=Fiscal service signing key", "foreign-ca",
           "0x21", signerExtensions);

    // Company certificates from the root CA reuse serial 0x1234, except the long-serial one, so
    // issuer and serial together do not tell them apart.
    issue ("company", "company.key", companySubject, "root-ca", "0x1234", clientExtensions);
    // A reader that takes the first OU gets 11111111; the second has two blanks on each side and
    // equals 87654321 only after trimming.
    issue ("company-two-units", "company.key",
           "/C=SI/O=Vinska klet Test d.o.o./OU=11111111/OU=  87654321  /CN=Vinska klet Test", "root-ca", "0x1234",
           clientExtensions);
    issue ("company-no-unit", "company.key", "/C=SI/O=Vinska klet Test d.o.o./CN=Vinska klet Test", "root-ca", "0x1234",
           clientExtensions);
    issue ("company-rsa1024", "company-rsa1024.key", companySubject, "root-ca", "0x1234", clientExtensions);
    // The 32 hex digits make 16 bytes, too wide for a 64-bit integer. The first byte, 5A, has its
    // top bit clear, so DER adds no leading zero byte.
    issue ("company-long-serial", "company.key", companySubject, "root-ca", juce::String ("0x") + longSerialHex,
           clientExtensions);
    issue ("company-foreign", "company.key", companySubject, "foreign-ca", "0x1234", clientExtensions);
    issue ("company-winery", "company.key", "/C=SI/O=Vinska klet Breg d.o.o./OU=55667788/CN=Vinska klet Breg",
           "root-ca", "0x1234", clientExtensions);
    // Same certificate under another name, so that companyCertificate() finds a file for
    // legacyCipher too; only the PKCS#12 made from it differs. It has to follow the issue() of
    // "company".
    file ("company.crt").copyFileTo (file ("company-legacy.crt"));

    exportP12 ("company", "company.key", "company.crt", false);
    exportP12 ("company-two-units", "company.key", "company-two-units.crt", false);
    exportP12 ("company-no-unit", "company.key", "company-no-unit.crt", false);
    exportP12 ("company-rsa1024", "company-rsa1024.key", "company-rsa1024.crt", false);
    exportP12 ("company-long-serial", "company.key", "company-long-serial.crt", false);
    exportP12 ("company-foreign", "company.key", "company-foreign.crt", false);
    exportP12 ("company-legacy", "company.key", "company-legacy.crt", true);
    exportP12 ("company-winery", "company.key", "company-winery.crt", false);
}

juce::File TestPki::companyP12 (Company which) const
{
    return file (companyName (which) + ".p12");
}

juce::File TestPki::companyCertificate (Company which) const
{
    return file (companyName (which) + ".crt");
}

juce::File TestPki::serverCertificate (Server which) const
{
    switch (which)
    {
        case Server::standard:
            return file ("server.crt");
        case Server::otherHost:
            return file ("server-other-host.crt");
        case Server::foreignCa:
            return file ("server-foreign.crt");
    }
    return {};
}

// Writes the private key unencrypted, so the later openssl calls can read it without asking for a
// passphrase.
void TestPki::makeKey (const juce::String& name, int bits) const
{
    openssl ({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:" + juce::String (bits), "-out",
              file (name).getFullPathName()});
}

// Expects name.key to exist and writes name.crt beside it, the pair that issue() looks up by the
// CA's name. The certificate is valid for 30 days from the run.
void TestPki::makeCa (const juce::String& name, const juce::String& subject) const
{
    openssl ({"req", "-x509", "-new", "-key", file (name + ".key").getFullPathName(), "-subj", subject, "-days", "30",
              "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
              "-out", file (name + ".crt").getFullPathName()});
}

// Works in two steps: a request signed with the subject's key, then a certificate signed by the
// CA. The extensions are given in the second step, through a file, since openssl x509 does not by
// default copy any from a request. The .csr and .ext files are only intermediates and are deleted
// at the end.
void TestPki::issue (const juce::String& name, const juce::String& key, const juce::String& subject,
                     const juce::String& ca, const juce::String& serial, const juce::String& extensions) const
{
    const auto request = file (name + ".csr");
    const auto extensionFile = file (name + ".ext");
    extensionFile.replaceWithText (extensions);

    openssl (
        {"req", "-new", "-key", file (key).getFullPathName(), "-subj", subject, "-out", request.getFullPathName()});
    openssl ({"x509", "-req", "-in", request.getFullPathName(), "-CA", file (ca + ".crt").getFullPathName(), "-CAkey",
              file (ca + ".key").getFullPathName(), "-set_serial", serial, "-days", "30", "-extfile",
              extensionFile.getFullPathName(), "-out", file (name + ".crt").getFullPathName()});
    request.deleteFile();
    extensionFile.deleteFile();
}

// Bundles key and certificate into name.p12 under the common password. The root CA goes in as
// well, except for company-foreign, which it did not issue.
void TestPki::exportP12 (const juce::String& name, const juce::String& key, const juce::String& certificate,
                         bool legacy) const
{
    juce::StringArray arguments{"pkcs12",   "-export",
                                "-inkey",   file (key).getFullPathName(),
                                "-in",      file (certificate).getFullPathName(),
                                "-name",    "Vinska klet Test",
                                "-passout", juce::String ("pass:") + password,
                                "-out",     file (name + ".p12").getFullPathName()};
    // Real company files carry their issuer beside the certificate.
    if (name != "company-foreign")
        arguments.addArray (juce::StringArray{"-certfile", rootCa().getFullPathName()});
    // Makes openssl use its older encryption algorithms; without it company-legacy.p12 would be
    // protected just like company.p12.
    if (legacy)
        arguments.add ("-legacy");
    openssl (arguments);
}
