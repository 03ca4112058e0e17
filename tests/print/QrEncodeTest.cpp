/*
 * Checks qrEncode from two sides: zbarimg decodes a rendered picture of the symbol, and some tests
 * inspect single modules and bytes. The encode helpers hand over a dirty buffer and keep the
 * result code beside the bits, so a refusal can be checked for both. Many texts sit right at or
 * just past a capacity limit: 63 digits, 38 alphanumerics, 26 bytes or 16 Kanji. Each test needs
 * zbarimg, because the fixture fails without it.
 */
#include "print/QrEncode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    // A version 2 symbol has 17 + 4 * 2 = 25 modules a side.
    constexpr int modulesPerSide = 25;
    const char* const zbarimg = "/usr/bin/zbarimg";

    struct Symbol
    {
        int result = 0;
        std::array<unsigned char, qrEncodeBufferSize> bits{};

        // Modules are packed row by row, most significant bit first, with no padding at the end of
        // a row. Module (1, 0) has n = 25, which is byte 3 under mask 0x40.
        bool dark (int y, int x) const
        {
            const int n = y * modulesPerSide + x;
            return (bits[(size_t) (n / 8)] & (0x80 >> (n % 8))) != 0;
        }

        bool allZero() const
        {
            for (auto b : bits)
                if (b != 0)
                    return false;

            return true;
        }
    };

    // The buffer starts dirty so that a test sees whether the encoder cleared it.
    Symbol encode (const std::string& text, int length)
    {
        Symbol s;
        s.bits.fill (0xa5);
        s.result = qrEncode (text.data(), length, s.bits.data());
        return s;
    }

    Symbol encode (const std::string& text)
    {
        return encode (text, (int) text.size());
    }

    // Renders the symbol with a four-module quiet zone at 4 pixels a module and
    // lets zbar read it; returns the bytes zbar decoded. zbar is asked for the
    // bytes as they stand, since it would otherwise guess a character set for
    // them (and takes UTF-8 for Shift-JIS).
    std::string decodeWithZbar (const Symbol& s)
    {
        // The process id and the counter keep file names apart between test processes running at
        // once and between calls within one.
        static std::atomic<int> counter{0};
        const auto path =
            ::testing::TempDir() + "qr-" + std::to_string (::getpid()) + "-" + std::to_string (counter++) + ".pgm";

        constexpr int scale = 4, quiet = 4;
        // (25 + 2 * 4) * 4 gives a picture 132 pixels wide and high.
        constexpr int side = (modulesPerSide + 2 * quiet) * scale;
        {
            // The inner scope closes the stream, so the whole picture is on disk before zbarimg
            // opens it.
            std::ofstream out (path, std::ios::binary);
            out << "P5\n" << side << " " << side << "\n255\n";

            for (int py = 0; py < side; ++py)
            {
                for (int px = 0; px < side; ++px)
                {
                    // Dividing before subtracting maps pixels 0 to 15 to modules -4 to -1, the
                    // quiet zone, and pixel 16 to module 0.
                    const int y = py / scale - quiet, x = px / scale - quiet;
                    const bool inside = y >= 0 && y < modulesPerSide && x >= 0 && x < modulesPerSide;
                    out.put (inside && s.dark (y, x) ? (char) 0 : (char) 255);
                }
            }
        }

        // The options apply in order: all symbologies are switched off, then QR alone is switched
        // on again. The raw mode leaves out the symbology prefix, since callers compare the bytes
        // exactly.
        const auto command =
            std::string (zbarimg) + " --raw -q -Sbinary -Sdisable -Sqrcode.enable '" + path + "' 2>/dev/null";
        std::string decoded;

        if (FILE* pipe = ::popen (command.c_str(), "r"))
        {
            char chunk[256];

            // Appending by count keeps zero bytes, which one of the texts contains. If the tool
            // cannot be run or finds no symbol, the result is an empty string and the comparison
            // fails.
            for (size_t n; (n = std::fread (chunk, 1, sizeof (chunk), pipe)) > 0;)
                decoded.append (chunk, n);

            ::pclose (pipe);
        }

        std::remove (path.c_str());
        return decoded;
    }

    std::string repeat (const std::string& piece, int times)
    {
        std::string s;

        for (int i = 0; i < times; ++i)
            s += piece;

        return s;
    }

    std::string digits (int n)
    {
        std::string s;

        // Gives 3, 0, 7, 4, 1, 8, 5, 2, 9, 6 and then repeats, so ten digits in a row contain each
        // digit once.
        for (int i = 0; i < n; ++i)
            s += (char) ('0' + (i * 7 + 3) % 10);

        return s;
    }

    // Protective code (39 digits), tax number (8), issue time yyMMddHHmmss (12), check digit.
    const std::string fiscalPayload = "263842769017533082149375629013468205117"
                                      "10458231"
                                      "240315143007"
                                      "4";

    // Eight Shift-JIS double-byte codes, from the ends of both lead-byte ranges.
    const std::string kanjiCodes = "\x81\x40"
                                   "\x88\x9f"
                                   "\x98\x72"
                                   "\x9f\xfc"
                                   "\xe0\x40"
                                   "\xe5\x5c"
                                   "\xea\xa4"
                                   "\xeb\xbf";

    // U+2018 and "A" in UTF-8: E2 80 | 98 41 would pass for two Shift-JIS codes.
    const std::string quoteA = "\xe2\x80\x98"
                               "A";
} // namespace

class QrEncodeTest : public ::testing::Test
{
protected:
    // A missing reader counts as a failure, not a skip, and the fatal failure keeps the test body
    // from running.
    void SetUp() override
    {
        if (::access (zbarimg, X_OK) != 0)
            GTEST_FAIL() << zbarimg << " is missing (package zbar-tools)";
    }
};

TEST_F (QrEncodeTest, aReaderGetsBackTheEncodedText)
{
    // Some cases depend on how the encoder splits a text into modes. "AB" with 50 digits has 52
    // characters, over the 38 that fit as alphanumerics, so it passes only if the digits go in as
    // numeric. The alternating texts fill 38 alphanumerics and 26 bytes exactly, leaving no room
    // for needless mode switches.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"one digit", "7"},
        {"short numeric", "0123456789"},
        {"fiscal payload", fiscalPayload},
        {"most digits that fit", digits (63)},
        {"alphanumeric", "MOSTREL D.O.O. RACUN 2024-15"},
        {"most alphanumerics that fit", repeat ("AZ09 $%*+-./:", 3).substr (0, 38)},
        {"lower case", "Cvicek, suho vino"},
        {"most bytes that fit", "abcdefghijklmnopqrstuvwxyz"},
        {"Slovenian letters in UTF-8", "\xc4\x8c"
                                       "a\xc5\xa1"
                                       "a \xc5\xbe"
                                       "ganja, \xc4\x8d"
                                       "as"},
        {"UTF-8 three-byte characters", "Cena 12,50 \xe2\x82\xac, " + quoteA},
        {"digits inside letters", "A1B"},
        {"digit run that pays as numeric", "AB" + digits (50)},
        {"alternating letters and digits", repeat ("A1", 19)},
        {"alternating bytes and digits", repeat ("a1", 13)},
        {"mixed modes", "Racun 2024-000153 EUR"},
        {"bytes just outside the Shift-JIS codes", "\x9f\xfd"
                                                   "123456789"
                                                   "\xeb\xc0"
                                                   "123456789"
                                                   "\x88\x3f"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto symbol = encode (c.text);
        ASSERT_EQ (modulesPerSide, symbol.result);
        EXPECT_EQ (c.text, decodeWithZbar (symbol));
    }
}

TEST_F (QrEncodeTest, shiftJisPairsAreEncodedAsKanji)
{
    // As bytes, 32 of them would not fit; as Kanji, 16 characters do.
    const auto sixteen = repeat (kanjiCodes, 2);
    const auto symbol = encode (sixteen);
    ASSERT_EQ (modulesPerSide, symbol.result);
    EXPECT_EQ (sixteen, decodeWithZbar (symbol));

    // A seventeenth character must be refused, which pins the limit at exactly 16.
    EXPECT_EQ (-1, encode (sixteen + "\x88\x9f").result);
}

TEST_F (QrEncodeTest, refusesWhatDoesNotFitAndLeavesTheBufferClear)
{
    // The 38 lower-case letters would fit in upper case but need byte mode, where 26 is the limit.
    // Eight times quoteA is 32 bytes that look like 16 Shift-JIS pairs; the encoder must refuse
    // them and not store UTF-8 as Kanji.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one digit too many", digits (64)},
        {"one alphanumeric too many", repeat ("AZ09 $%*+-./:", 3).substr (0, 39)},
        {"one byte too many", "abcdefghijklmnopqrstuvwxyz!"},
        {"same letters in lower case", repeat ("az", 19)},
        {"UTF-8 text over the byte capacity", repeat ("\xc5\xbe", 14)},
        {"UTF-8 that would fit only as Kanji", repeat (quoteA, 8)},
        {"far too long", std::string (100000, '1')},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto symbol = encode (c.text);
        EXPECT_EQ (-1, symbol.result);
        EXPECT_TRUE (symbol.allZero());
    }

    // A null text must still clear the buffer, and a null buffer must be refused without being
    // written to.
    Symbol missing;
    missing.bits.fill (0xa5);
    EXPECT_EQ (-1, qrEncode (nullptr, 5, missing.bits.data()));
    EXPECT_TRUE (missing.allZero());
    EXPECT_EQ (-1, qrEncode ("1", 1, nullptr));
}

TEST_F (QrEncodeTest, aLengthBelowOneStopsAtTheZeroByte)
{
    // The explicit size keeps the zero byte and "CD" in the string, so the length argument decides
    // whether they are encoded.
    const std::string text ("AB\0CD", 5);

    // Three refusals would compare equal as well, so decoding "AB" is what proves that something
    // was encoded.
    const auto terminated = encode (text, 0);
    EXPECT_EQ (terminated.bits, encode (text, -3).bits);
    EXPECT_EQ (terminated.bits, encode (text, 2).bits);
    EXPECT_EQ ("AB", decodeWithZbar (terminated));

    const auto counted = encode (text, 5);
    ASSERT_EQ (modulesPerSide, counted.result);
    EXPECT_EQ (text, decodeWithZbar (counted));

    // Counting up to the zero byte finds 64 digits, one more than fits.
    EXPECT_EQ (-1, encode (std::string (64, '1') + '\0', 0).result);
}

TEST_F (QrEncodeTest, everySymbolIsVersionTwoAndTheSameTextGivesTheSameSymbol)
{
    for (const auto& text : {std::string ("1"), fiscalPayload, std::string ("abcdefghijklmnopqrstuvwxyz")})
    {
        SCOPED_TRACE (text);
        const auto symbol = encode (text);
        ASSERT_EQ (modulesPerSide, symbol.result);

        // 625 modules take (625 + 7) / 8 = 79 bytes, so from byte 79 on nothing of the 0xa5 fill
        // may remain.
        for (size_t i = (modulesPerSide * modulesPerSide + 7) / 8; i < symbol.bits.size(); ++i)
            ASSERT_EQ (0, symbol.bits[i]) << "byte " << i;

        // Only version 2 has its one alignment pattern centred at (18, 18).
        EXPECT_TRUE (symbol.dark (18, 18));
        // The alignment pattern is five modules wide: a dark centre, a light ring that includes
        // (17, 17) and (19, 19), and a dark border with a corner at (16, 20).
        EXPECT_FALSE (symbol.dark (17, 17));
        EXPECT_FALSE (symbol.dark (19, 19));
        EXPECT_TRUE (symbol.dark (16, 20));
        EXPECT_TRUE (symbol.dark (17, 8)); // the dark module of a 25-module symbol

        // Format information, most significant bit first: level M with one of
        // the eight masks, the same in both copies.
        int first = 0, second = 0;

        // Index 6 is left out in both directions because the timing patterns run there. Eight
        // modules of the row and seven of the column make 15 bits.
        for (int x : {0, 1, 2, 3, 4, 5, 7, 8})
            first = (first << 1) | (symbol.dark (8, x) ? 1 : 0);
        for (int y : {7, 5, 4, 3, 2, 1, 0})
            first = (first << 1) | (symbol.dark (y, 8) ? 1 : 0);
        // The second copy is split the other way, seven modules and then eight. The column stops
        // at 18 because (17, 8) is the dark module checked above.
        for (int y = 24; y >= 18; --y)
            second = (second << 1) | (symbol.dark (y, 8) ? 1 : 0);
        for (int x = 17; x <= 24; ++x)
            second = (second << 1) | (symbol.dark (8, x) ? 1 : 0);

        EXPECT_EQ (first, second);
        const int levelM[] = {0x5412, 0x5125, 0x5e7c, 0x5b4b, 0x45f9, 0x40ce, 0x4f97, 0x4aa0};
        EXPECT_NE (std::end (levelM), std::find (std::begin (levelM), std::end (levelM), first));

        // Between the finder patterns, from 8 to 16, the timing patterns alternate and are dark at
        // even indices.
        for (int i = 8; i < modulesPerSide - 8; ++i)
        {
            EXPECT_EQ (i % 2 == 0, symbol.dark (6, i));
            EXPECT_EQ (i % 2 == 0, symbol.dark (i, 6));
        }

        EXPECT_EQ (symbol.bits, encode (text).bits);
    }
}
