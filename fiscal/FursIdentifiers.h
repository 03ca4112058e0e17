#pragma once

#include <juce_core/juce_core.h>

#include <openssl/asn1.h>

/** A new message identifier: a random version-4 UUID as 36 lower-case
    characters (8-4-4-4-12). A fresh generator seeded from the system's
    cryptographic random source makes each one. Safe from any thread. */
juce::String createUUID();

/** The decimal text of a certificate serial number of any length, with a
    leading "-" when it is negative. */
juce::String getSerialNumber (const ASN1_INTEGER* serial);
