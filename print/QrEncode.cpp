/*
 * Turns a short text into a QR Code of 25 x 25 modules, packed one bit per module into the
 * caller's buffer. qrEncode() splits the text into segments by character class, merges neighbours
 * where that saves bits, and writes them as a bit stream padded to the fixed number of data
 * codewords. Error correction is appended, then Symbol draws the fixed patterns, fills the
 * remaining modules and picks the mask with the lowest penalty. The patterns must come before the
 * codewords, which flow around them. There is no larger size to fall back on, so a text that does
 * not fit gives -1.
 */
#include "QrEncode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
    // The symbol is always version 2 at level M: one block of 28 data and 16
    // error-correction codewords, 352 codeword bits in 359 data modules.
    constexpr int symbolSize = 25;
    constexpr int dataCodewords = 28;
    constexpr int ecCodewords = 16;
    constexpr int totalCodewords = dataCodewords + ecCodewords;
    // 224 bits, shared by the headers and contents of the segments. 63 digits take 4 + 10 + 210
    // and fill it exactly.
    constexpr int dataCapacityBits = dataCodewords * 8;
    // Row and column of the centre of the one alignment pattern, which covers 16 to 20 in both
    // directions.
    constexpr int alignmentCentre = 18;

    // 63 digits is the densest text that fits, so anything longer can be
    // refused before it is split into segments.
    constexpr int maxTextBytes = 63;

    enum class Mode
    {
        numeric,
        alphanumeric,
        eightBit,
        kanji
    };

    // A run of characters in one mode. It holds no offset: segments follow one another in the
    // text, so each starts where the lengths before it end.
    struct Segment
    {
        Mode mode;
        int length; // in bytes of the text
    };

    // Width of the character count field. These widths hold for versions 1 to 9, so a larger
    // symbol could need others.
    int countIndicatorBits (Mode mode)
    {
        switch (mode)
        {
            case Mode::numeric:
                return 10;
            case Mode::alphanumeric:
                return 9;
            case Mode::eightBit:
                return 8;
            case Mode::kanji:
                return 8;
        }
        return 0;
    }

    int modeIndicator (Mode mode)
    {
        switch (mode)
        {
            case Mode::numeric:
                return 0x1;
            case Mode::alphanumeric:
                return 0x2;
            case Mode::eightBit:
                return 0x4;
            case Mode::kanji:
                return 0x8;
        }
        return 0;
    }

    // Cost of a segment in bits, header included. The merging passes compare these costs and
    // qrEncode() checks their sum against the capacity, so they must agree exactly with what
    // writeSegmentData() writes. 8 digits cost 14 + 20 + 7 = 41; two Kanji characters are n = 4
    // and cost 12 + 26 = 38.
    int segmentBits (Mode mode, int n)
    {
        const int header = 4 + countIndicatorBits (mode);

        switch (mode)
        {
            case Mode::numeric:
                return header + 10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0);
            case Mode::alphanumeric:
                return header + 11 * (n / 2) + 6 * (n % 2);
            case Mode::eightBit:
                return header + 8 * n;
            case Mode::kanji:
                return header + 13 * (n / 2);
        }
        return 0;
    }

    int segmentBits (const Segment& s)
    {
        return segmentBits (s.mode, s.length);
    }

    // Value of a character in the 45-character set, or -1 outside it. 'A' is 10 and 'Z' is 35;
    // lower case letters are not in the set and end up in 8-bit mode.
    int alphanumericValue (unsigned char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;

        switch (c)
        {
            case ' ':
                return 36;
            case '$':
                return 37;
            case '%':
                return 38;
            case '*':
                return 39;
            case '+':
                return 40;
            case '-':
                return 41;
            case '.':
                return 42;
            case '/':
                return 43;
            case ':':
                return 44;
            default:
                return -1;
        }
    }

    // Limits the pair to the codes 0x8140 to 0x9ffc and 0xe040 to 0xebbf, the two ranges that
    // writeSegmentData() can shift into 13 bits.
    bool isKanjiPair (unsigned char b1, unsigned char b2)
    {
        if (!((b1 >= 0x81 && b1 <= 0x9f) || (b1 >= 0xe0 && b1 <= 0xeb)) || b2 < 0x40)
            return false;

        return !((b1 == 0x9f && b2 > 0xfc) || (b1 == 0xeb && b2 > 0xbf));
    }

    // The program's texts are UTF-8, and UTF-8 often passes the Shift-JIS test:
    // a continuation byte of "č" followed by a letter, or the lead and first
    // continuation byte of any character from U+0800 to U+BFFF. A reader turns
    // a Kanji segment into Shift-JIS characters, so such a text would come
    // back as different characters; it is kept in 8-bit mode instead.
    bool isWellFormedUtf8 (const unsigned char* text, int length)
    {
        for (int i = 0; i < length;)
        {
            const unsigned char lead = text[i];
            int continuations = 0;
            unsigned char low = 0x80, high = 0xbf; // allowed range of the first continuation byte

            if (lead < 0x80)
                continuations = 0;
            else if (lead >= 0xc2 && lead <= 0xdf)
                continuations = 1;
            else if (lead >= 0xe0 && lead <= 0xef)
                continuations = 2;
            else if (lead >= 0xf0 && lead <= 0xf4)
                continuations = 3;
            else
                return false;

            if (lead == 0xe0)
                low = 0xa0; // overlong
            if (lead == 0xed)
                high = 0x9f; // surrogates
            if (lead == 0xf0)
                low = 0x90; // overlong
            if (lead == 0xf4)
                high = 0x8f; // above U+10FFFF

            // A sequence cut off by the end of the text is malformed. The check also keeps text[i
            // + k] within the text.
            if (i + continuations >= length)
                return false;

            for (int k = 1; k <= continuations; ++k)
            {
                const unsigned char c = text[i + k];

                // Only the first continuation byte has a narrowed range. 0xe0 0x80 0x80 fails here
                // because low is 0xa0, while 0xc4 0x8d passes.
                if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xbf))
                    return false;
            }

            i += continuations + 1;
        }

        return true;
    }

    /** The text's segments, edited in place by the merging passes. */
    struct SegmentList
    {
        // One entry per byte is enough, since a segment covers at least one byte.
        std::array<Segment, maxTextBytes> items{};
        int count = 0;

        Segment& operator[] (int i) { return items[(size_t) i]; }

        // False for an index outside the list, so the merging passes can ask about j - 1 or j + 2
        // without checking the ends.
        bool isMode (int i, Mode mode) const { return i >= 0 && i < count && items[(size_t) i].mode == mode; }

        /** Adds one character of the text, of the given size in bytes. */
        void add (Mode mode, int bytes)
        {
            // Extending the last run means that no two neighbours share a mode after classify().
            if (count > 0 && items[(size_t) count - 1].mode == mode)
                items[(size_t) count - 1].length += bytes;
            else
                items[(size_t) count++] = {mode, bytes};
        }

        void remove (int i)
        {
            for (int k = i; k + 1 < count; ++k)
                items[(size_t) k] = items[(size_t) k + 1];

            --count;
        }

        /** Folds segment i + 1 into segment i, which keeps its mode. */
        void absorbNext (int i)
        {
            // Segment i + 1 must exist. The sum of all lengths stays the same, which keeps the
            // offsets in qrEncode() right.
            items[(size_t) i].length += items[(size_t) i + 1].length;
            remove (i + 1);
        }
    };

    // Gives each character the densest mode that can hold it, without regard to header costs; the
    // merging passes correct that later. "AB12c" becomes alphanumeric 2, numeric 2, eightBit 1.
    void classify (const unsigned char* text, int length, bool kanjiAllowed, SegmentList& segments)
    {
        for (int i = 0; i < length;)
        {
            // Pairs are tested first, because the second byte of a pair can be an ASCII letter and
            // would otherwise be taken for a character of its own.
            if (kanjiAllowed && i + 1 < length && isKanjiPair (text[i], text[i + 1]))
            {
                segments.add (Mode::kanji, 2);
                i += 2;
                continue;
            }

            const unsigned char c = text[i];

            // Digits have an alphanumeric value too, so this test has to come before that one.
            if (c >= '0' && c <= '9')
                segments.add (Mode::numeric, 1);
            else if (alphanumericValue (c) >= 0)
                segments.add (Mode::alphanumeric, 1);
            else
                segments.add (Mode::eightBit, 1);

            ++i;
        }
    }

    bool isDigitLetterPair (const SegmentList& s, int j)
    {
        return (s.isMode (j, Mode::numeric) && s.isMode (j + 1, Mode::alphanumeric))
               || (s.isMode (j, Mode::alphanumeric) && s.isMode (j + 1, Mode::numeric));
    }

    // A short digit run inside letters costs more as its own segment than as
    // part of the letters, or of a neighbouring byte segment.
    void mergeDigitsAndLetters (SegmentList& s)
    {
        // j moves on only past a pair that is left alone. After a merge it stays, and the list is
        // shorter by at least one, so the loop ends.
        for (int j = 0; j + 1 < s.count;)
        {
            if (!isDigitLetterPair (s, j))
            {
                ++j;
                continue;
            }

            // Two letters and 3 digits cost 24 + 24 = 48 apart and 41 as one alphanumeric segment,
            // so they merge. With 12 digits it is 24 + 54 = 78 against 90, and they stay apart.
            const int src = segmentBits (s[j]) + segmentBits (s[j + 1]);
            const int dst = segmentBits (Mode::alphanumeric, s[j].length + s[j + 1].length);

            if (src <= dst)
            {
                ++j;
                continue;
            }

            // Cost of moving s[j] into the byte segment before it instead; 0 means that this
            // choice is ruled out. dst leaves that byte segment out, so its cost is added before
            // comparing. In "xA123456" the 'A' joins the 'x' for 28 + 34 = 62 bits, against 52 +
            // 20 = 72 with the digits made alphanumeric.
            int front = 0;

            if (s.isMode (j - 1, Mode::eightBit))
            {
                front = segmentBits (Mode::eightBit, s[j - 1].length + s[j].length) + segmentBits (s[j + 1]);

                if (front > dst + segmentBits (s[j - 1]))
                    front = 0;
            }

            // The same choice on the other side, with s[j + 1] joining the byte segment that
            // follows.
            int back = 0;

            if (s.isMode (j + 2, Mode::eightBit))
            {
                back = segmentBits (s[j]) + segmentBits (Mode::eightBit, s[j + 1].length + s[j + 2].length);

                if (back > dst + segmentBits (s[j + 2]))
                    back = 0;
            }

            if (front != 0 && (back == 0 || front < back))
            {
                // The segment before is in byte mode already and keeps it, so s[j] needs no change
                // of mode.
                s.absorbNext (j - 1);
            }
            else if (back != 0)
            {
                // absorbNext() keeps the mode of the left segment, so that mode has to be set to
                // bytes.
                s[j + 1].mode = Mode::eightBit;
                s.absorbNext (j + 1);
            }
            else
            {
                // Alphanumeric neighbours on either side are taken in as well, or two segments of
                // the same mode would stand next to each other and pay for two headers. "A1B"
                // becomes one segment here.
                if (s.isMode (j + 2, Mode::alphanumeric))
                    s.absorbNext (j + 1);

                s[j].mode = Mode::alphanumeric;
                s.absorbNext (j);

                if (s.isMode (j - 1, Mode::alphanumeric))
                    s.absorbNext (j - 1);
            }
        }
    }

    // Joins two neighbours of whatever modes into one byte segment when that is cheaper. It runs
    // after mergeDigitsAndLetters(), so it weighs the segments which that pass has left.
    void mergeIntoBytes (SegmentList& s)
    {
        // Mode indicator and count of a byte segment, saved once for each adjoining byte segment
        // that the merged one takes in.
        constexpr int byteHeader = 4 + 8;

        for (int d = 0; d + 1 < s.count;)
        {
            const int src = segmentBits (s[d]) + segmentBits (s[d + 1]);
            // In "a1b" the first pair costs 20 + 18 = 38 apart and 28 together, less 12 because
            // 'b' is in byte mode too. As 16 is below 38, all three become one segment of 36 bits
            // instead of 58.
            int dst = segmentBits (Mode::eightBit, s[d].length + s[d + 1].length);

            if (s.isMode (d - 1, Mode::eightBit))
                dst -= byteHeader;
            if (s.isMode (d + 2, Mode::eightBit))
                dst -= byteHeader;

            // On equal cost the segments stay as they are.
            if (src <= dst)
            {
                ++d;
                continue;
            }

            if (s.isMode (d - 1, Mode::eightBit))
            {
                // The pair melts into the byte segment before it, and d steps back to stay on the
                // segment that grows.
                s.absorbNext (d - 1);
                --d;
            }

            if (s.isMode (d + 2, Mode::eightBit))
                s.absorbNext (d + 1);

            s[d].mode = Mode::eightBit;
            s.absorbNext (d);

            // The larger byte segment may now make a merge with the segment before it worthwhile,
            // so that pair is looked at again.
            if (d > 0)
                --d;
        }
    }

    /** Data codewords being filled, most significant bit first. */
    struct BitWriter
    {
        // Starts as zeros and write() only sets bits, so zero bits can be added by moving bitCount
        // alone.
        std::array<unsigned char, dataCodewords> bytes{};
        int bitCount = 0;

        // Writes the low numBits of value. The position is not checked against the array, so the
        // caller must know that the bits fit; qrEncode() compares the total with the capacity
        // beforehand.
        void write (int value, int numBits)
        {
            for (int i = numBits - 1; i >= 0; --i)
            {
                if (((value >> i) & 1) != 0)
                    bytes[(size_t) (bitCount >> 3)] |= (unsigned char) (0x80 >> (bitCount & 7));

                ++bitCount;
            }
        }
    };

    // data points at the first byte of this segment, not of the whole text.
    void writeSegmentData (BitWriter& out, const Segment& segment, const unsigned char* data)
    {
        const int n = segment.length;
        out.write (modeIndicator (segment.mode), 4);

        switch (segment.mode)
        {
            case Mode::numeric:
                out.write (n, countIndicatorBits (segment.mode));

                for (int i = 0; i < n; i += 3)
                {
                    // Three digits go into 10 bits, a rest of two into 7 and of one into 4.
                    // Leading zeros survive because the count was written: "007" is stored as 7 in
                    // 10 bits.
                    const int digits = std::min (3, n - i);
                    int value = 0;

                    for (int k = 0; k < digits; ++k)
                        value = value * 10 + (data[i + k] - '0');

                    out.write (value, digits == 3 ? 10 : digits == 2 ? 7 : 4);
                }
                break;

            case Mode::alphanumeric:
                out.write (n, countIndicatorBits (segment.mode));

                // A pair is one number in base 45: "AB" gives 45 * 10 + 11 = 461. The largest, 45
                // * 44 + 44 = 2024, fits into 11 bits.
                for (int i = 0; i + 1 < n; i += 2)
                    out.write (45 * alphanumericValue (data[i]) + alphanumericValue (data[i + 1]), 11);

                if (n % 2 != 0)
                    out.write (alphanumericValue (data[n - 1]), 6);
                break;

            case Mode::eightBit:
                out.write (n, countIndicatorBits (segment.mode));

                for (int i = 0; i < n; ++i)
                    out.write (data[i], 8);
                break;

            case Mode::kanji:
                // The count is in characters here, while the segment length is in bytes.
                out.write (n / 2, countIndicatorBits (segment.mode));

                for (int i = 0; i + 1 < n; i += 2)
                {
                    const int code = (data[i] << 8) | data[i + 1];
                    // Moves both code ranges next to each other, the first from 0 and the second
                    // from 0x1f00. The largest code, 0xebbf, gives 0x2a7f and so 42 * 192 + 127 =
                    // 8191, the highest value 13 bits can hold.
                    const int shifted = code - 0x8140 <= 0x1ebc ? code - 0x8140 : code - 0xc140;
                    out.write ((shifted >> 8) * 0xc0 + (shifted & 0xff), 13);
                }
                break;
        }
    }

    //==============================================================================
    constexpr int gfMultiply (int a, int b)
    {
        // Multiplies in GF(256), going through b from its top bit. Each round doubles the result,
        // reduces it by 0x11d when bit 7 was set, and adds a by XOR if the bit of b is set. 0x80
        // times 2 becomes 0x100 ^ 0x11d = 0x1d. Both factors must be within 0 to 255.
        int result = 0;

        for (int i = 7; i >= 0; --i)
        {
            result = (result << 1) ^ ((result >> 7) * 0x11d);
            result ^= ((b >> i) & 1) * a;
        }

        return result & 0xff;
    }

    // Coefficients of (x - a^0)(x - a^1)...(x - a^15), leading term dropped,
    // highest power first.
    constexpr std::array<int, ecCodewords> makeGenerator()
    {
        std::array<int, ecCodewords> g{};
        // The product starts as the constant 1, and the lowest power is stored last.
        g[ecCodewords - 1] = 1;
        int root = 1;

        for (int i = 0; i < ecCodewords; ++i)
        {
            // Multiplies the polynomial by (x - root) in place. j has to rise, so that g[j + 1]
            // still holds its old value when it is added to g[j].
            for (int j = 0; j < ecCodewords; ++j)
            {
                g[(size_t) j] = gfMultiply (g[(size_t) j], root);

                if (j + 1 < ecCodewords)
                    g[(size_t) j] ^= g[(size_t) j + 1];
            }

            root = gfMultiply (root, 0x02);
        }

        return g;
    }

    constexpr auto generator = makeGenerator();

    // Divides the data codewords by the generator polynomial; the remainder is the 16
    // error-correction codewords. All data codewords, padding included, must be in place before
    // the call.
    void appendErrorCorrection (std::array<unsigned char, totalCodewords>& codewords)
    {
        std::array<int, ecCodewords> remainder{};

        for (int i = 0; i < dataCodewords; ++i)
        {
            // The leading term that this step of the division cancels. The generator is stored
            // without its leading 1, so the shift below drops that term.
            const int factor = codewords[(size_t) i] ^ remainder[0];

            for (int j = 0; j + 1 < ecCodewords; ++j)
                remainder[(size_t) j] = remainder[(size_t) j + 1];

            remainder[ecCodewords - 1] = 0;

            for (int j = 0; j < ecCodewords; ++j)
                remainder[(size_t) j] ^= gfMultiply (generator[(size_t) j], factor);
        }

        for (int j = 0; j < ecCodewords; ++j)
            codewords[(size_t) (dataCodewords + j)] = (unsigned char) remainder[(size_t) j];
    }

    //==============================================================================
    struct Symbol
    {
        // Indexed by row, then column. Modules start light.
        bool dark[symbolSize][symbolSize]{};
        // Marks the fixed patterns and the format bits, which placeCodewords() and applyMask()
        // must leave alone.
        bool function[symbolSize][symbolSize]{};

        void setFunction (int y, int x, bool isDark)
        {
            dark[y][x] = isDark;
            function[y][x] = true;
        }

        void placeFinder (int top, int left)
        {
            // The 7 x 7 pattern plus its one-module light separator.
            for (int dy = -1; dy <= 7; ++dy)
            {
                for (int dx = -1; dx <= 7; ++dx)
                {
                    const int y = top + dy, x = left + dx;

                    // In each corner the separator lies outside the symbol on two sides.
                    if (y < 0 || y >= symbolSize || x < 0 || x >= symbolSize)
                        continue;

                    // Distance from the centre in square rings: 0 and 1 are the dark core, 2 is
                    // light, 3 is the dark frame and 4 is the separator.
                    const int ring = std::max (std::abs (dy - 3), std::abs (dx - 3));
                    setFunction (y, x, ring != 2 && ring != 4);
                }
            }
        }

        void placeFunctionPatterns()
        {
            placeFinder (0, 0);
            placeFinder (0, symbolSize - 7);
            placeFinder (symbolSize - 7, 0);

            // The timing patterns run from 8 to 16 between the finders and begin and end with a
            // dark module.
            for (int i = 8; i < symbolSize - 8; ++i)
            {
                setFunction (6, i, i % 2 == 0);
                setFunction (i, 6, i % 2 == 0);
            }

            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    setFunction (alignmentCentre + dy, alignmentCentre + dx,
                                 std::max (std::abs (dy), std::abs (dx)) != 1);

            // The mask is not known yet. The call marks the format modules as taken, so that no
            // codeword bits land there, and chooseMask() writes the final value.
            writeFormat (0);
            // This module is dark in every symbol. It lies just beside the second copy of the
            // format bits, which does not cover it.
            setFunction (symbolSize - 8, 8, true);
        }

        void writeFormat (int mask)
        {
            // Level M has the indicator 00, so the data bits are the mask alone.
            const int data = mask;
            int remainder = data;

            // Ten rounds of polynomial division by 0x537 give the ten check bits. For mask 1 the
            // remainder is 0x137, so the format bits are 0x537 ^ 0x5412 = 0x5125.
            for (int i = 0; i < 10; ++i)
                remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);

            const int bits = ((data << 10) | remainder) ^ 0x5412;
            auto bit = [bits] (int i) { return ((bits >> i) & 1) != 0; };

            // The first copy goes round the top left finder. It jumps over row 6 and column 6,
            // where the timing patterns are.
            for (int i = 0; i <= 5; ++i)
                setFunction (i, 8, bit (i));

            setFunction (7, 8, bit (6));
            setFunction (8, 8, bit (7));
            setFunction (8, 7, bit (8));

            for (int i = 9; i < 15; ++i)
                setFunction (8, 14 - i, bit (i));

            // The second copy is split between the top right and bottom left finders, so the
            // format can still be read when one copy is damaged.
            for (int i = 0; i < 8; ++i)
                setFunction (8, symbolSize - 1 - i, bit (i));

            for (int i = 8; i < 15; ++i)
                setFunction (symbolSize - 15 + i, 8, bit (i));
        }

        void placeCodewords (const std::array<unsigned char, totalCodewords>& codewords)
        {
            int bitIndex = 0;

            for (int right = symbolSize - 1; right >= 1; right -= 2)
            {
                // Column 6 is the vertical timing pattern. The pairs of columns shift by one to
                // pass it and end with columns 1 and 0.
                if (right == 6)
                    right = 5;

                // The direction changes from one pair to the next, starting upward: right = 24
                // gives 25 & 2 = 0, and right = 22 gives 23 & 2 = 2.
                const bool upward = ((right + 1) & 2) == 0;

                for (int step = 0; step < symbolSize; ++step)
                {
                    const int y = upward ? symbolSize - 1 - step : step;

                    for (int x = right; x >= right - 1; --x)
                    {
                        if (function[y][x])
                            continue;

                        // The 7 modules left over after the last codeword bit stay light here, but
                        // the mask applies to them as well.
                        if (bitIndex < totalCodewords * 8)
                        {
                            dark[y][x] = ((codewords[(size_t) (bitIndex >> 3)] >> (7 - (bitIndex & 7))) & 1) != 0;
                            ++bitIndex;
                        }
                    }
                }
            }
        }

        static bool maskFlips (int mask, int y, int x)
        {
            // The number of the mask goes into the format bits and tells a reader which formula to
            // undo, so formulas and numbers must stay paired. The default case is mask 7.
            switch (mask)
            {
                case 0:
                    return (y + x) % 2 == 0;
                case 1:
                    return y % 2 == 0;
                case 2:
                    return x % 3 == 0;
                case 3:
                    return (y + x) % 3 == 0;
                case 4:
                    return (y / 2 + x / 3) % 2 == 0;
                case 5:
                    return (y * x) % 2 + (y * x) % 3 == 0;
                case 6:
                    return ((y * x) % 2 + (y * x) % 3) % 2 == 0;
                default:
                    return ((y + x) % 2 + (y * x) % 3) % 2 == 0;
            }
        }

        /** Applying the same mask twice takes it off again. */
        void applyMask (int mask)
        {
            for (int y = 0; y < symbolSize; ++y)
                for (int x = 0; x < symbolSize; ++x)
                    if (!function[y][x] && maskFlips (mask, y, x))
                        dark[y][x] = !dark[y][x];
        }

        //==============================================================================
        template <typename ModuleAt> static int linePenalty (ModuleAt at)
        {
            // Scores one row or column, read through at(), so that penalty() can use the same code
            // for both directions.
            int penalty = 0;

            for (int i = 0; i < symbolSize;)
            {
                int run = 1;

                while (i + run < symbolSize && at (i + run) == at (i))
                    ++run;

                // A run of 5 equal modules costs 3, and each further module adds 1, so a run of 7
                // costs 5.
                if (run >= 5)
                    penalty += 3 + (run - 5);

                i += run;
            }

            // Positions outside the symbol count as light, like the quiet zone around it.
            auto lightAt = [&at] (int i) { return i < 0 || i >= symbolSize || !at (i); };
            auto allLight = [&lightAt] (int from, int to)
            {
                for (int i = from; i <= to; ++i)
                    if (!lightAt (i))
                        return false;

                return true;
            };

            static constexpr bool finderLike[7] = {true, false, true, true, true, false, true};

            for (int i = 0; i + 7 <= symbolSize; ++i)
            {
                bool matches = true;

                for (int k = 0; k < 7 && matches; ++k)
                    matches = at (i + k) == finderLike[k];

                // The pattern needs four light modules in a row on at least one side, and one on
                // the other. The real finders score here too, but by the same amount for every
                // mask.
                if (matches && lightAt (i - 1) && lightAt (i + 7)
                    && (allLight (i - 4, i - 2) || allLight (i + 8, i + 10)))
                    penalty += 40;
            }

            return penalty;
        }

        int penalty() const
        {
            int total = 0;

            for (int y = 0; y < symbolSize; ++y)
                total += linePenalty ([this, y] (int x) { return dark[y][x]; });

            for (int x = 0; x < symbolSize; ++x)
                total += linePenalty ([this, x] (int y) { return dark[y][x]; });

            // The 2 x 2 squares may overlap: a 3 x 3 area of one colour holds four of them and
            // costs 12.
            for (int y = 0; y + 1 < symbolSize; ++y)
                for (int x = 0; x + 1 < symbolSize; ++x)
                    if (dark[y][x] == dark[y][x + 1] && dark[y][x] == dark[y + 1][x]
                        && dark[y][x] == dark[y + 1][x + 1])
                        total += 3;

            int light = 0;

            for (int y = 0; y < symbolSize; ++y)
                for (int x = 0; x < symbolSize; ++x)
                    if (!dark[y][x])
                        ++light;

            // Whole percent, rounded down. Each full 5 points away from an even share costs 10:
            // 350 light modules of 625 are 56 percent, which is 6 points off and costs 10.
            const int percent = light * 100 / (symbolSize * symbolSize);
            total += (std::abs (50 - percent) / 5) * 10;
            return total;
        }

        void chooseMask()
        {
            int best = 0, bestPenalty = 0;

            for (int mask = 0; mask < 8; ++mask)
            {
                applyMask (mask);
                // The format bits are scored along with the rest, so they have to match the mask
                // being tried.
                writeFormat (mask);
                const int p = penalty();

                // On equal penalties the lower mask number stays.
                if (mask == 0 || p < bestPenalty)
                {
                    best = mask;
                    bestPenalty = p;
                }

                // Back to the unmasked modules, or the next mask would be laid over this one.
                applyMask (mask);
            }

            applyMask (best);
            // The format bits still hold the last mask tried, so they are written again.
            writeFormat (best);
        }
    };
} // namespace

//==============================================================================
int qrEncode (const char* text, int length, unsigned char* output)
{
    if (output == nullptr)
        return -1;

    // Cleared before the other checks, so a refused text leaves a blank buffer and the last loop
    // only has to set the dark modules.
    std::memset (output, 0, (size_t) qrEncodeBufferSize);

    if (text == nullptr)
        return -1;

    const auto* bytes = reinterpret_cast<const unsigned char*> (text);

    // A length below 1 means that the text ends with a zero byte.
    if (length < 1)
    {
        // Only as far as needed to know the text is too long.
        length = 0;

        while (length <= maxTextBytes && bytes[length] != 0)
            ++length;
    }

    if (length == 0 || length > maxTextBytes)
        return -1;

    SegmentList segments;
    // Kanji segments are allowed only for bytes that are not well-formed UTF-8.
    classify (bytes, length, !isWellFormedUtf8 (bytes, length), segments);
    mergeDigitsAndLetters (segments);
    mergeIntoBytes (segments);

    int streamBits = 0;

    for (int i = 0; i < segments.count; ++i)
        streamBits += segmentBits (segments[i]);

    // Passing the length limit does not mean that a text fits: 26 bytes in 8-bit mode take 220
    // bits, 27 take 228 and are refused.
    if (streamBits > dataCapacityBits)
        return -1;

    BitWriter writer;
    int offset = 0;

    for (int i = 0; i < segments.count; ++i)
    {
        writeSegmentData (writer, segments[i], bytes + offset);
        offset += segments[i].length;
    }

    // The terminator is four zero bits, or fewer when the capacity runs out, and zeros then fill
    // the last byte. Five digits take 31 bits, 35 with the terminator and 40 after rounding.
    writer.bitCount += std::min (4, dataCapacityBits - writer.bitCount);
    writer.bitCount = (writer.bitCount + 7) / 8 * 8;

    std::array<unsigned char, totalCodewords> codewords{};

    // The unused codewords alternate between 0xec and 0x11, starting with 0xec straight after the
    // text. With five digits, 5 codewords are taken and 23 are padding.
    for (int i = 0; i < dataCodewords; ++i)
        codewords[(size_t) i] =
            i < writer.bitCount / 8 ? writer.bytes[(size_t) i] : ((i - writer.bitCount / 8) % 2 == 0 ? 0xec : 0x11);

    appendErrorCorrection (codewords);

    Symbol symbol;
    symbol.placeFunctionPatterns();
    symbol.placeCodewords (codewords);
    symbol.chooseMask();

    for (int y = 0; y < symbolSize; ++y)
    {
        for (int x = 0; x < symbolSize; ++x)
        {
            if (symbol.dark[y][x])
            {
                // Rows follow one another without padding to whole bytes. Row 1, column 0 is n =
                // 25, which is bit 0x40 of byte 3.
                const int n = y * symbolSize + x;
                output[n / 8] |= (unsigned char) (0x80 >> (n % 8));
            }
        }
    }

    return symbolSize;
}
