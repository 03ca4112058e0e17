/*
 * Pins the exact text of log lines and formatted numbers, and the way id lists are read, largely
 * through tables of inputs and expected results. The translation table is shared by the whole
 * process and supplies both month names and the decimal separator, so tests that depend on a
 * particular entry install their own mappings first.
 */
#include "TranslationFixture.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

TEST (LogLine, timeStampUsesTwelveHourClockAndTranslatedMonth)
{
    struct Case
    {
        // The month counts from zero, as juce::Time expects: 2 is March and 11 is December.
        int year, month0, day, h, m, s;
        const char* expected;
    };
    // Midnight and noon are the edge cases: hour 0 reads 12 am and hour 12 reads 12 pm, while hour
    // 13 becomes 1 pm.
    const Case cases[] = {
        {2026, 2, 3, 0, 5, 9, "3 Mar 2026 12:05:09am"},      {2026, 2, 3, 13, 0, 0, "3 Mar 2026 1:00:00pm"},
        {2026, 11, 13, 22, 42, 5, "13 Dec 2026 10:42:05pm"}, {2026, 0, 1, 12, 30, 0, "1 Jan 2026 12:30:00pm"},
        {2026, 0, 1, 11, 59, 59, "1 Jan 2026 11:59:59am"},
    };
    for (auto& c : cases)
        EXPECT_EQ (MostrelLog::timeStamp (juce::Time (c.year, c.month0, c.day, c.h, c.m, c.s)), c.expected);

    ScopedTranslations sl ("\"Mar\" = \"mar\"");
    EXPECT_EQ (MostrelLog::timeStamp (juce::Time (2026, 2, 3, 0, 5, 9)), "3 mar 2026 12:05:09am");
}

TEST (LogLine, lineHasTagInAngleBracketsAndReachesTheLogger)
{
    LogCapture log;
    MostrelLog::write ("SQLtoXml::lock", "locking tables Rlock:0 Wlock:3");
    ASSERT_EQ (log.getLines().size(), 1);
    // The leading "m" is the end of "am" or "pm", so the check holds at whatever time the test
    // runs.
    EXPECT_TRUE (log.getLines()[0].endsWith ("m <SQLtoXml::lock> locking tables Rlock:0 Wlock:3"));
}

TEST (LogLine, formattedMessageIsCutNotRefused)
{
    LogCapture log;
    const std::string big (20000, 'x');
    MostrelLog::writeFormatted ("T::f", "%s", big.c_str());
    const auto line = log.getLines()[0];
    EXPECT_EQ (line.fromFirstOccurrenceOf ("<T::f> ", false, false).length(), 10239);

    // A cut that falls inside a multi-byte letter keeps only whole letters.
    log.clear();
    std::string letters;
    // Reaches 10300 bytes, past the 10239 at which the plain text above was cut.
    while (letters.size() < 10300)
        letters += "\xc5\xa1"; // š
    MostrelLog::writeFormatted ("T::f", "x%s", letters.c_str());
    const auto text = log.getLines()[0].fromFirstOccurrenceOf ("<T::f> ", false, false);
    EXPECT_EQ (text.getNumBytesAsUTF8(), 10239u);
    EXPECT_TRUE (text.endsWith (juce::String::fromUTF8 ("\xc5\xa1")));
}

TEST (NumberText, formatsWithTheTranslatedSeparator)
{
    ScopedTranslations sl ("\"decimalna_vejica\" = \",\"");

    struct Case
    {
        double value;
        // From 1 to 6 it fixes the digits after the separator. The cases with 0, -1 and 7 fall
        // back to a short form of six significant digits, as 1234567 giving 1,23457e+06 shows.
        int decimals;
        const char* expected;
    };
    // Rounding looks at value times 100 as the double holds it: 0.285 gives 28.499... and so 0,28,
    // while 0.125 gives exactly 12.5 and goes up to 0,13. A negative value that rounds to zero
    // keeps its sign.
    const Case cases[] = {
        {1.005, 2, "1,00"}, // the product lies just below the half
        {0.285, 2, "0,28"},
        {0.125, 2, "0,13"},
        {-0.004, 2, "-0,00"},
        {0.05, 2, "0,05"},
        {1234.5, 2, "1234,50"},
        {-12.345678, 6, "-12,345678"},
        {1e21, 2, "1e+21"},
        {2.5, 0, "2,5"},
        {1234567.0, 0, "1,23457e+06"},
        {0.00001, 0, "1e-05"},
        {12.0, 0, "12"},
        {1.0, 7, "1"},
        {1234.5, -1, "1234,5"},
        // Products past 64 bits keep every digit.
        {2e17, 2, "200000000000000000,00"},
        {-2e17, 2, "-200000000000000000,00"},
        {2e13 + 0.25, 6, "20000000000000,250000"},
        {9.5e19, 1, "95000000000000000000,0"},
    };
    for (auto& c : cases)
        EXPECT_EQ (formatNumber (c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;

    EXPECT_EQ (formatNumber2 (3.14159), "3,14");
    EXPECT_EQ (formatNumber0 (2.5), "2,5");
}

TEST (NumberText, wholeNumbersKeepAllTheirDigitsAndNoNumberHasNone)
{
    // Fractions go down to the next lower whole number, so -2.5 gives -3. 1e19 is beyond a signed
    // 64-bit integer and still keeps its digits; infinity and NaN give an empty text.
    const std::pair<double, const char*> cases[] = {
        {2.7, "2"},
        {-2.5, "-3"},
        {2e17, "200000000000000000"},
        {1e19, "10000000000000000000"},
        {-1e19, "-10000000000000000000"},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (auto& [value, expected] : cases)
        EXPECT_EQ (doubleToIntString (value), expected) << value;
}

TEST (NumberText, withoutATableTheKeyStandsForThePoint)
{
    // With no mappings, translating returns the key itself, which then lands between 1 and 50.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (formatNumber2 (1.5), "1decimalna_vejica50");
}

TEST (IdList, readsKeysLikeTheStoredLists)
{
    struct Case
    {
        const char* text;
        std::vector<int> expected;
    };
    // Whitespace separates the keys, a comma alone does not: (1,2,3) is one piece, read as 1. Two
    // blanks in a row, or \r\n, leave an empty piece that counts as 0. A repeated key keeps its
    // first place.
    const Case cases[] = {
        {"  (3, 5, 3, 7)  ", {3, 5, 7}},
        {"(3 ,7)", {3, 0}},
        {"(4,  6)", {4, 0, 6}},
        {"", {}},
        {"( , )", {}},
        {"(abc)", {0}},
        {"(1,2,3)", {1}},
        {"(-4, +5, 12abc)", {-4, 5, 12}},
        {"1\n2\t3\r\n4", {1, 2, 3, 0, 4}},
    };
    for (auto& c : cases)
        EXPECT_EQ (parseIdList (c.text), c.expected) << "text: [" << c.text << "]";
}
