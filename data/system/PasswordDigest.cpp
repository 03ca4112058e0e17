/*
 * Makes and checks salted password digests in a text form that carries its own parameters. Making
 * draws a new salt, derives the digest and joins four fields with "$"; checking splits them,
 * derives again with the stored salt and count, and compares. Both share one derivation, so a
 * change to it makes existing stored texts stop matching.
 */
#include "PasswordDigest.h"

#include "RandomSource.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

namespace
{
    constexpr int saltLength = 16;
    constexpr int digestLength = 32;
    // A stored text is read from a settings file that anyone with the file may
    // edit: a huge count would hang the check.
    constexpr int maxIterations = 10000000;

    bool derive (const juce::String& password, const juce::MemoryBlock& salt, int iterations,
                 std::array<unsigned char, digestLength>& out)
    {
        const auto utf8 = password.toUTF8();
        // sizeInBytes() counts the terminating zero, which is not part of the password: "abc"
        // reports 4 and 3 are used.
        return PKCS5_PBKDF2_HMAC (utf8.getAddress(), (int) utf8.sizeInBytes() - 1,
                                  static_cast<const unsigned char*> (salt.getData()), (int) salt.getSize(), iterations,
                                  EVP_sha256(), digestLength, out.data())
               == 1;
    }
} // namespace

juce::String PasswordDigest::make (const juce::String& password, int iterations)
{
    juce::MemoryBlock salt (saltLength);
    if (!RandomSource::fill (salt.getData(), salt.getSize()))
        return {};

    std::array<unsigned char, digestLength> digest{};
    if (!derive (password, salt, iterations, digest))
        return {};

    const auto text = juce::String (scheme) + "$" + juce::String (iterations) + "$"
                      + juce::Base64::toBase64 (salt.getData(), salt.getSize()) + "$"
                      + juce::Base64::toBase64 (digest.data(), digest.size());
    // A plain clear of an array about to go out of scope may be optimised away; this call is not.
    OPENSSL_cleanse (digest.data(), digest.size());
    return text;
}

bool PasswordDigest::matches (const juce::String& password, const juce::String& stored)
{
    // Base64 has no "$", so a well-formed text splits into exactly four parts, with 24 characters
    // for the 16-byte salt and 44 for the 32-byte digest.
    const auto parts = juce::StringArray::fromTokens (stored.trim(), "$", {});
    if (parts.size() != 4 || parts[0] != scheme || !parts[1].containsOnly ("0123456789"))
        return false;

    const int iterations = parts[1].getIntValue();
    // The length limit catches digit rows too long for an int, which could otherwise wrap into the
    // accepted range; the maximum itself has 8 digits. An empty count reads as 0 and is refused.
    if (iterations < 1 || iterations > maxIterations || parts[1].length() > 8)
        return false;

    juce::MemoryOutputStream salt, expected;
    // The digest must be exactly 32 bytes because the comparison below reads that many from both
    // sides; the salt only has to be non-empty.
    if (!juce::Base64::convertFromBase64 (salt, parts[2]) || !juce::Base64::convertFromBase64 (expected, parts[3])
        || salt.getDataSize() == 0 || expected.getDataSize() != (size_t) digestLength)
        return false;

    std::array<unsigned char, digestLength> digest{};
    if (!derive (password, salt.getMemoryBlock(), iterations, digest))
        return false;

    const bool same = CRYPTO_memcmp (digest.data(), expected.getData(), digestLength) == 0;
    OPENSSL_cleanse (digest.data(), digest.size());
    return same;
}
