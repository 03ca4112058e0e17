/*
 * Checks text conversion between UTF-8 and a one-byte code page, number conversion between digit
 * alphabets, and settings read and written by key. The converters are tried on good input and on
 * input they must reject, which shows as null, an empty string or an exception depending on the
 * call. The settings test works on stored values, so its first read needs the key to be absent.
 */
#include "data/values/IconvConverter.h"
#include "invoices/InvoiceSettingKeys.h"
#include "data/values/NumberBaseConverter.h"
#include "data/settings/SettingValue.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST (Iconv, slovenianLettersBecomeOneCodePageByteEach)
{
    // The target set comes first and the source second, as in iconv_open.
    IconvConverter toCp ("CP1250", "UTF-8");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (
        toCp.convertToBytes (juce::String::fromUTF8 ("\xC4\x8D\xC5\xA1\xC5\xBE \xC4\x8C\xC5\xA0\xC5\xBD"), bytes));
    // Six letters of two bytes each and a space, 13 bytes in UTF-8, become 7 bytes here.
    const unsigned char expected[] = {0xE8, 0x9A, 0x9E, ' ', 0xC8, 0x8A, 0x8E};
    ASSERT_EQ (bytes.getSize(), sizeof (expected));
    EXPECT_EQ (std::memcmp (bytes.getData(), expected, sizeof (expected)), 0);

    const auto s = toCp.convertString (juce::String::fromUTF8 ("\xC4\x8D"));
    ASSERT_EQ (s.length(), 1);
    // Each converted byte becomes one character of the string, so the letter U+010D comes out as
    // U+00E8.
    EXPECT_EQ ((int) s[0], 0xE8);

    IconvConverter back ("UTF-8", "CP1250");
    auto utf8 = back.convert ("\xE8\x9A\x9E");
    ASSERT_NE (utf8, nullptr);
    EXPECT_STREQ (utf8.get(), "\xC4\x8D\xC5\xA1\xC5\xBE");
}

TEST (Iconv, characterOutsideTheCodePageFailsTheWholeText)
{
    IconvConverter toCp ("CP1250", "UTF-8");
    EXPECT_EQ (toCp.convert ("abc \xE6\x97\xA5 def"), nullptr); // a CJK letter
    // The Greek letter has no place in CP1250 either; this call reports the failure as an empty
    // string, not null.
    EXPECT_EQ (toCp.convertString (juce::String::fromUTF8 ("\xCE\xA9")), "");
    // The converter is still usable afterwards.
    EXPECT_NE (toCp.convert ("abc"), nullptr);

    IconvConverter fromBadUtf8 ("CP1250", "UTF-8");
    // A lone 0xC4 opens a two-byte sequence whose second byte never comes, so here the input
    // itself is malformed.
    EXPECT_EQ (fromBadUtf8.convert ("\xC4"), nullptr);
}

TEST (Iconv, unknownCharacterSetIsReported)
{
    // The capture has to exist before the converter, or a message logged during construction would
    // be missed.
    LogCapture log;
    IconvConverter bad ("NO-SUCH-SET", "UTF-8");
    EXPECT_FALSE (bad.isValid());
    EXPECT_TRUE (log.contains ("ERROR: unknown character set NO-SUCH-SET"));
    EXPECT_EQ (bad.convert ("abc"), nullptr);
    EXPECT_EQ (bad.convertString ("abc"), "");
}

TEST (NumberBase, hexadecimalToDecimal)
{
    const auto& upper = NumberBaseConverter::hexToDecimal (true);
    const auto& lower = NumberBaseConverter::hexToDecimal (false);

    struct Case
    {
        const NumberBaseConverter& c;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {upper, "FF", "255"},
        {upper, "0", "0"},
        {upper, "", "0"},
        {upper, "000FF", "255"},
        {lower, "ff", "255"},
        {upper, "FFFFFFFF", "4294967295"},
        {upper, "100000000", "4294967296"},
        // 32 digits: the full 128-bit number, not a remainder of it.
        {upper, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "340282366920938463463374607431768211455"},
        {lower, "0123456789abcdef0123456789abcdef", "1512366075204170929049582354406559215"},
    };
    for (auto& c : cases)
        EXPECT_EQ (c.c.convert (c.in), c.out) << c.in;

    // Padding fills up to 39 digits, the length of the largest 128-bit number: 36 zeros and the
    // three digits of 255.
    EXPECT_EQ (lower.convertPadded ("ff"), std::string (36, '0') + "255");
    EXPECT_EQ (upper.convertPadded ("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF").size(), 39u);

    // Digits are matched by case, so a capital F is unknown to the lower-case alphabet.
    EXPECT_THROW (lower.convert ("FF"), std::runtime_error);
    EXPECT_THROW (NumberBaseConverter ("", "01"), std::invalid_argument);
    EXPECT_THROW (NumberBaseConverter ("01", ""), std::invalid_argument);

    // Other bases both ways.
    NumberBaseConverter decToBin ("0123456789", "01");
    EXPECT_EQ (decToBin.convert ("10"), "1010");
}

TEST (SettingValueTest, missingKeyReadsOneAndWritesStick)
{
    SettingValue mode (InvoiceSettingKeys::racunDobavnicaMode);
    EXPECT_EQ (mode.loadInt(), 1);
    mode.setInt (10);
    EXPECT_EQ (mode.loadInt(), 10);
    // A second object with the same key reads 10, so the value was stored and not just held in
    // mode.
    SettingValue again (InvoiceSettingKeys::racunDobavnicaMode);
    EXPECT_EQ (again.loadInt(), 10);

    SettingValue copy (InvoiceSettingKeys::racunPopustMode);
    // Assignment takes over the key as well as the value, so copy no longer names the setting it
    // was built with.
    copy = mode;
    EXPECT_EQ (copy.getKey(), InvoiceSettingKeys::racunDobavnicaMode);
    EXPECT_EQ ((int) copy.getValue(), 10);
}
