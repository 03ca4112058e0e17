/*
 * Tests the small helpers of the fiscal code on their own, without a service, a database or
 * settings. Times and serial numbers are compared with tables of expected text, and identifiers
 * with a pattern. The reply buffer is driven through its libcurl write callback up to its size
 * limit, and the exceptions are judged by the lines they log.
 */
#include "fiscal/FursIdentifiers.h"
#include "fiscal/FursTime.h"
#include "fiscal/ReplyBuffer.h"

#include "data/system/MyExceptions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <regex>
#include <set>
#include <vector>

TEST (FursTexts, databaseTimesBecomeRequestTimes)
{
    // Colons become dashes only in the date part, and the blank becomes a "T"; the time after it
    // keeps its colons. "NULL" has neither colon nor blank, so it comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"2018-02-04 12:30:00", "2018-02-04T12:30:00"},
        {"2018:02:04 12:30:00", "2018-02-04T12:30:00"}, // the older stored form
        {"2018-02-04T12:30:00", "2018-02-04T12:30:00"},
        {"12:30:00", "12-30-00"}, // no blank, no "T": the whole text is the date part
        {"NULL", "NULL"},
        {"2018:02:04", "2018-02-04"},
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (parseDateTime (text), expected) << text;
}

TEST (FursTexts, replyTimesKeepFractionsAndZones)
{
    // Only the "T" between date and time changes, into a blank. Whatever follows the seconds is
    // kept, and a text that already has the blank stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"2018-02-04T12:30:00", "2018-02-04 12:30:00"},
        {"2018-02-04T12:30:00.123", "2018-02-04 12:30:00.123"},
        {"2018-02-04T12:30:00+01:00", "2018-02-04 12:30:00+01:00"},
        {"2018-02-04 12:30:00", "2018-02-04 12:30:00"},
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (isoToSqlDateTime (text), expected) << text;
}

TEST (FursTexts, messageTimesAreLocalTime)
{
    const std::int64_t seconds = 1517747400; // 2018-02-04 12:30:00 UTC
    // juce::Time counts milliseconds, the helpers seconds. The expected text is made from local
    // time too, so the test holds in any zone: one hour east of UTC both sides read 13:30:00.
    const juce::Time local (seconds * 1000);
    EXPECT_EQ (getDateTimeStr (seconds), local.formatted ("%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ (getIssueDateTimeStr (seconds), local.formatted ("%Y-%m-%dT%H:%M:%S"));
}

TEST (FursTexts, messageIdentifiersAreRandomVersion4Uuids)
{
    // The fixed 4 is the version. The digit 8, 9, a or b carries the variant, whose two top bits
    // are 10: binary 1000 to 1011.
    const std::regex form ("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const auto uuid = createUUID().toStdString();
        ASSERT_TRUE (std::regex_match (uuid, form)) << uuid;
        seen.insert (uuid);
    }
    EXPECT_EQ (seen.size(), 1000u);
}

TEST (FursTexts, serialNumbersInDecimalOfAnyLengthAndSign)
{
    // The input is hexadecimal: 1234 is 4096 + 512 + 48 + 4 = 4660.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "4660"},
        {"-5", "-5"},
        {"FFFFFFFF", "4294967295"},   // the longest read as a number directly
        {"0100000000", "4294967296"}, // the shortest converted as digits
        {"5A0102030405060708090A0B0C0D0E0F", "119635752721248671367393590820962373135"},
        {"-0102030405060708090A0B0C0D0E0F10", "-1339673755198158349044581307228491536"},
        {"0", "0"},
    };
    for (auto& [hex, expected] : cases)
    {
        BIGNUM* number = nullptr;
        // Given a null pointer, BN_hex2bn allocates the number itself, and it returns 0 when it
        // reads no digits. The test owns both the number and the serial made from it and frees
        // them below.
        ASSERT_GT (BN_hex2bn (&number, hex), 0);
        ASN1_INTEGER* serial = BN_to_ASN1_INTEGER (number, nullptr);
        EXPECT_EQ (getSerialNumber (serial), expected) << hex;
        ASN1_INTEGER_free (serial);
        BN_free (number);
    }
}

TEST (FursTexts, replyBufferGrowsByEachChunkAndEndsInZero)
{
    ReplyBuffer buffer;
    EXPECT_EQ (buffer.getSize(), 0u);
    EXPECT_EQ (buffer.getData()[0], 0);

    char chunk[] = "abcdef";
    // The chunk holds 2 * 3 = 6 bytes, and the callback must return the number it took; libcurl
    // takes a different number as an error and stops the transfer.
    EXPECT_EQ (WriteMemoryCallback (chunk, 2, 3, &buffer), 6u);
    // Here 0 is no refusal: it equals the size of the empty chunk.
    EXPECT_EQ (WriteMemoryCallback (chunk, 1, 0, &buffer), 0u);
    EXPECT_EQ (WriteMemoryCallback (chunk, 1, 2, &buffer), 2u);
    EXPECT_EQ (buffer.getSize(), 8u);
    EXPECT_STREQ (buffer.getData(), "abcdefab");

    // A chunk whose size overflows is refused, which aborts the transfer.
    EXPECT_EQ (WriteMemoryCallback (chunk, (size_t) -1, 2, &buffer), 0u);

    // So is the byte past the largest reply, and the buffer keeps what it had.
    std::vector<char> rest (ReplyBuffer::maximumSize - buffer.getSize(), 'x');
    // 8 bytes are held and maximumSize - 8 are added, so the buffer is filled exactly; the limit
    // itself is still accepted.
    EXPECT_EQ (WriteMemoryCallback (rest.data(), 1, rest.size(), &buffer), rest.size());
    EXPECT_EQ (WriteMemoryCallback (chunk, 1, 1, &buffer), 0u);
    EXPECT_EQ (buffer.getSize(), ReplyBuffer::maximumSize);
    // After a discard the buffer is again an empty text with its closing zero, as it was when new.
    buffer.discard();
    EXPECT_EQ (buffer.getSize(), 0u);
    EXPECT_EQ (buffer.getData()[0], 0);
}

TEST (FursTexts, fiscalExceptionsLogASecondLine)
{
    LogCapture log;
    try
    {
        throw myexceptions::BusinessPremiseException ("Error in reply from Furs server!");
    }
    catch (const myexceptions::FursException& e)
    {
        EXPECT_STREQ (e.what(), "Error in reply from Furs server!");
    }
    // Constructing the derived exception runs both base constructors, and each logs the text under
    // its own name, so one throw leaves one line of each kind.
    EXPECT_EQ (log.count ("<myexceptions::myException::myException> Error in reply from Furs server!"), 1);
    EXPECT_EQ (
        log.count ("<myexceptions::FursException::FursException> FursException:Error in reply from Furs server!"), 1);
}
