#pragma once

#include <juce_core/juce_core.h>

/**
    Guards short secrets (the passwords of the settings store) for the current
    user: AES-256-GCM under a random key kept in a file only the user can read
    (mode 0600), made on first use. The protected form is Base64 text.

    A text that does not unprotect (not Base64, not ours, or made with another
    key) is reported as such; looksProtected() tells a protected value whose key
    is gone from a secret stored in clear by an earlier version. A key file of
    length 0 (one whose making was cut off) counts as missing. Safe on any
    thread for distinct objects.
*/
class UserDataProtection
{
public:
    explicit UserDataProtection (const juce::File& keyFile);

    /** The protected Base64 form of a UTF-8 text; empty when no key could be
        made or the cipher failed. */
    juce::String protect (const juce::String& clearText) const;

    /** The clear text of a protected value, or nothing when the text is not a
        value this key protected. */
    std::optional<juce::String> unprotect (const juce::String& storedText) const;

    /** Whether a text has the form of a protected value (of this key or of
        another), as opposed to a secret an earlier version stored in clear. */
    static bool looksProtected (const juce::String& storedText);

    const juce::File& getKeyFile() const noexcept { return keyFile; }

private:
    bool loadKey (juce::MemoryBlock& key, bool createIfMissing) const;

    juce::File keyFile;
};
