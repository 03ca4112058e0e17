/*
 * Makes message identifiers and writes certificate serial numbers as decimal text, through an
 * integer when they are short and through hex digits when they are long.
 */
#include "FursIdentifiers.h"

#include "data/values/NumberBaseConverter.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

juce::String createUUID()
{
    boost::uuids::random_generator_mt19937 generator;
    return juce::String (boost::uuids::to_string (generator()));
}

juce::String getSerialNumber (const ASN1_INTEGER* serial)
{
    if (serial == nullptr)
        return {};

    // OpenSSL keeps the sign in the type and only the magnitude in the bytes, so the sign is added
    // as text.
    const bool negative = (ASN1_STRING_type (serial) & V_ASN1_NEG) != 0;
    const int length = ASN1_STRING_length (serial);
    const unsigned char* bytes = ASN1_STRING_get0_data (serial);
    const juce::String sign (negative ? "-" : "");

    if (length <= 4)
    {
        std::uint64_t value = 0;
        // The bytes run from the most significant down: 01 00 gives 1 * 256 + 0 = 256.
        for (int i = 0; i < length; ++i)
            value = (value << 8) | bytes[i];
        return sign + juce::String (value);
    }

    // Serials may be up to 20 bytes (49 decimal digits): beyond any integer type.
    std::string hex;
    hex.reserve ((size_t) length * 2);
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < length; ++i)
    {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0f];
    }
    return sign + juce::String (NumberBaseConverter::hexToDecimal (true).convert (hex));
}
