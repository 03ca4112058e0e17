#pragma once

#include <juce_core/juce_core.h>

/**
    One-way digests of passwords that the program checks but never keeps:
    "pbkdf2-sha256$" iterations "$" salt "$" digest, salt and digest in
    Base64, made with PBKDF2-HMAC-SHA256 over a random salt. Safe on any
    thread.
*/
class PasswordDigest
{
public:
    /** The stored form for the password; empty when no random salt could be had. */
    static juce::String make (const juce::String& password, int iterations = defaultIterations);

    /** Whether the password gives the stored digest, compared in constant
        time; false for an empty or malformed stored text. */
    static bool matches (const juce::String& password, const juce::String& stored);

    static constexpr int defaultIterations = 200000;
    static constexpr const char* scheme = "pbkdf2-sha256";
};
