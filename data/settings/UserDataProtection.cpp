/*
 * Encrypts texts with AES-256-GCM under a random key held in a file, and decrypts them again.
 * protect() returns the Base64 form of magic, IV, tag and ciphertext, in this order, and
 * unprotect() takes the same layout apart. Both ask loadKey() for the key on each call, but only
 * protect() lets it create the file. A failure comes back as an empty string or nullopt.
 */
#include "UserDataProtection.h"
#include "data/system/RandomSource.h"

#include <openssl/evp.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // These sizes fix the stored layout, so changing one makes existing values unreadable. The
    // fixed part is 3 + 12 + 16 = 31 bytes; a text of 5 bytes gives 36, or 48 Base64 characters.
    constexpr char magic[] = "MP1";
    constexpr int magicLength = 3;
    constexpr int keyLength = 32;
    constexpr int ivLength = 12;
    constexpr int tagLength = 16;
} // namespace

UserDataProtection::UserDataProtection (const juce::File& f) : keyFile (f) {}

bool UserDataProtection::loadKey (juce::MemoryBlock& key, bool createIfMissing) const
{
    // A key file with content is never replaced: if it does not hold 32 bytes the load fails, even
    // when creating is allowed.
    if (keyFile.existsAsFile() && keyFile.getSize() > 0)
        return keyFile.loadFileAsData (key) && (int) key.getSize() == keyLength;

    if (!createIfMissing)
        return false;

    key.setSize (keyLength);
    if (!RandomSource::fill (key.getData(), key.getSize()))
        return false;

    keyFile.getParentDirectory().createDirectory();

    // Created exclusively and readable by the user only; when another process made
    // the key first, that key is used, never replaced. An empty file that stays
    // empty was left by a making that was cut off, and holds no key to keep.
    for (int round = 0; round < 2; ++round)
    {
        const int fd =
            ::open (keyFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
        {
            const bool written = ::write (fd, key.getData(), key.getSize()) == (ssize_t) key.getSize();
            ::fsync (fd);
            ::close (fd);
            // A partly written key would be refused by later loads for its length, and would block
            // the making of a new one.
            if (!written)
                keyFile.deleteFile();
            return written;
        }

        if (errno != EEXIST)
            return false;
        // Waits at most 50 times 10 ms, about half a second a round, for another process to write
        // its key.
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            if (keyFile.getSize() > 0)
                return keyFile.loadFileAsData (key) && (int) key.getSize() == keyLength;
            juce::Thread::sleep (10);
        }
        // Deleted in the first round only, because the second is there to repeat the exclusive
        // creation.
        if (round == 0 && keyFile.existsAsFile() && keyFile.getSize() == 0)
            keyFile.deleteFile();
    }
    return false;
}

bool UserDataProtection::looksProtected (const juce::String& storedText)
{
    juce::MemoryOutputStream decoded;
    if (storedText.isEmpty() || !juce::Base64::convertFromBase64 (decoded, storedText))
        return false;
    // Tests the form alone, without key or tag, so it also holds for a value whose key is gone.
    return (int) decoded.getDataSize() >= magicLength + ivLength + tagLength
           && std::memcmp (decoded.getData(), magic, magicLength) == 0;
}

juce::String UserDataProtection::protect (const juce::String& clearText) const
{
    juce::MemoryBlock key;
    if (!loadKey (key, true))
        return {};

    unsigned char iv[ivLength];
    // Each call needs a fresh IV: GCM loses its protection when an IV repeats under the same key.
    if (!RandomSource::fill (iv, sizeof (iv)))
        return {};

    const auto* plain = (const unsigned char*) clearText.toRawUTF8();
    // Counts bytes without the terminating null, not characters: "č" counts as 2.
    const int plainLength = (int) clearText.getNumBytesAsUTF8();

    juce::MemoryBlock out ((size_t) (magicLength + ivLength + tagLength + plainLength + 16));
    auto* bytes = (unsigned char*) out.getData();
    std::memcpy (bytes, magic, magicLength);
    std::memcpy (bytes + magicLength, iv, ivLength);

    auto* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    // The IV length must be set before the IV is given. The magic goes in with a null output, as
    // data that is authenticated but not encrypted; unprotect() must pass the same bytes or the
    // tag will not match.
    bool ok = ctx != nullptr && EVP_EncryptInit_ex (ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl (ctx, EVP_CTRL_GCM_SET_IVLEN, ivLength, nullptr) == 1
              && EVP_EncryptInit_ex (ctx, nullptr, nullptr, (const unsigned char*) key.getData(), iv) == 1
              && EVP_EncryptUpdate (ctx, nullptr, &len, (const unsigned char*) magic, magicLength) == 1;
    auto* cipher = bytes + magicLength + ivLength + tagLength;
    ok = ok && EVP_EncryptUpdate (ctx, cipher, &len, plain, plainLength) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex (ctx, cipher + total, &len) == 1;
    total += len;
    // The tag can be fetched only after the final step; it goes to offset 15, in front of the
    // ciphertext at 31.
    ok = ok && EVP_CIPHER_CTX_ctrl (ctx, EVP_CTRL_GCM_GET_TAG, tagLength, bytes + magicLength + ivLength) == 1;
    EVP_CIPHER_CTX_free (ctx);

    if (!ok)
        return {};

    return juce::Base64::toBase64 (bytes, (size_t) (magicLength + ivLength + tagLength + total));
}

std::optional<juce::String> UserDataProtection::unprotect (const juce::String& storedText) const
{
    juce::MemoryOutputStream decoded;
    if (storedText.isEmpty() || !juce::Base64::convertFromBase64 (decoded, storedText))
        return std::nullopt;

    const auto size = (int) decoded.getDataSize();
    const auto* bytes = (const unsigned char*) decoded.getData();
    // The size is tested first, so that the reads of magic, IV and tag stay inside the decoded
    // bytes.
    if (size < magicLength + ivLength + tagLength || std::memcmp (bytes, magic, magicLength) != 0)
        return std::nullopt;

    juce::MemoryBlock key;
    // No key is created here, since a new one could not open this value.
    if (!loadKey (key, false))
        return std::nullopt;

    const int cipherLength = size - magicLength - ivLength - tagLength;
    juce::HeapBlock<unsigned char> plain ((size_t) cipherLength + 16);
    unsigned char tag[tagLength];
    std::memcpy (tag, bytes + magicLength + ivLength, tagLength);

    auto* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    bool ok =
        ctx != nullptr && EVP_DecryptInit_ex (ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl (ctx, EVP_CTRL_GCM_SET_IVLEN, ivLength, nullptr) == 1
        && EVP_DecryptInit_ex (ctx, nullptr, nullptr, (const unsigned char*) key.getData(), bytes + magicLength) == 1
        && EVP_DecryptUpdate (ctx, nullptr, &len, (const unsigned char*) magic, magicLength) == 1
        && EVP_DecryptUpdate (ctx, plain.get(), &len, bytes + magicLength + ivLength + tagLength, cipherLength) == 1;
    total = len;
    // The final step compares the tag. Until it returns 1 the decrypted bytes are unproven and
    // must not be handed out; a changed byte or a different key ends in nullopt.
    ok = ok && EVP_CIPHER_CTX_ctrl (ctx, EVP_CTRL_GCM_SET_TAG, tagLength, tag) == 1
         && EVP_DecryptFinal_ex (ctx, plain.get() + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free (ctx);

    if (!ok)
        return std::nullopt;

    return juce::String::fromUTF8 ((const char*) plain.get(), total);
}
