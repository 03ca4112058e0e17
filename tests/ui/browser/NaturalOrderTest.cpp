/*
 * Checks the natural text order used for sorting browser rows, from single comparisons up to whole
 * sorted trees. RowComparator adds the direction and the id as tie-break on top of
 * compareNaturalAlphabet. The reference namespace holds a second, slower implementation of the
 * same order, and the last test runs both over random texts and compares the signs. A deliberate
 * change of the order therefore has to be made in both places.
 */
#include "BrowserTranslations.h"
#include "ui/browser/RowComparator.h"

#include <random>
#include <vector>
#include "tests/support/TestText.h"

namespace
{

    // Brings a result down to -1, 0 or 1, because a comparison promises only its sign. That also
    // lets a test negate the expected value for swapped arguments.
    int sign (int v)
    {
        return v < 0 ? -1 : (v > 0 ? 1 : 0);
    }
} // namespace

TEST (NaturalOrder, comparesDigitRunsByValueAndLettersByTheAlphabet)
{
    // a, b, expected sign of compare (a, b)
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Item 9", "Item 10", -1},
        {"a2", "a10", -1},
        {"a10", "a2", 1},
        {"007", "07", -1},
        {"12", "12", 0},
        {"Cvet", "Čebela", -1},
        {"Čebela", "Cvet", 1},
        {"Čuk", "Dan", -1},
        {"Zebra", "Žaba", -1},
        {"čas", "Čas", 0},
        {"ana", "Ana", 0},
        {"", "a", -1},
        {"", "", 0},
        {"5 kozarcev", "Amfora", -1},
        {"-x", "Ax", -1},
        {"a b", "ab", -1},
        {"  lead", "lead", 0},
        {"Item", "Items", -1},
    };

    // "007" comes before "07" because runs with a leading zero compare digit by digit: 0 equals 0,
    // then 0 is less than 7. "5 kozarcev" comes before "Amfora" because characters outside the
    // alphabet go before its letters.
    for (auto& [a, b, expected] : cases)
    {
        EXPECT_EQ (sign (compareNaturalAlphabet (u8 (a), u8 (b))), expected) << "'" << a << "' vs '" << b << "'";
        // The swapped call must give the opposite sign, since a sort relies on that symmetry.
        EXPECT_EQ (sign (compareNaturalAlphabet (u8 (b), u8 (a))), -expected) << "'" << b << "' vs '" << a << "'";
    }
}

TEST (NaturalOrder, equalValuesFallBackToTheIdInEitherDirection)
{
    juce::XmlElement a ("ITEM"), b ("ITEM"), c ("ITEM");
    a.setAttribute ("ime", "ana");
    a.setAttribute ("id", "10");
    b.setAttribute ("ime", "Ana");
    b.setAttribute ("id", "9");
    c.setAttribute ("id", "1");

    const RowComparator up ("ime", 1), down ("ime", -1);
    // The names differ only in case, so the ids decide: 10 is greater than 9 as a number, although
    // "10" would come first as plain text.
    EXPECT_GT (up.compareElements (&a, &b), 0);
    EXPECT_LT (down.compareElements (&a, &b), 0);
    EXPECT_LT (up.compareElements (&c, &a), 0) << "a missing attribute is an empty text";
}

TEST (NaturalOrder, sortingChildrenKeepsTheOrderOfTheComparisonAndOfEqualRows)
{
    // Rows that differ only by a mark the comparison does not read tell
    // whether equal rows kept their places.
    juce::XmlElement tree ("ROWS");
    // Rows 1 and 5 share both the name "ana" and the id 10, so only their marks show whether the
    // sort kept them in place. The names also mix digits, case and letters with carons.
    const char* names[] = {"Žan", "ana", "Ana", "", "Čebela", "ana", "10 b", "9 b", "ana"};
    const char* ids[] = {"3", "10", "9", "1", "2", "10", "4", "4", "7"};
    for (int i = 0; i < 9; ++i)
    {
        auto* row = tree.createNewChildElement ("ITEM");
        // The row with an empty name gets no attribute at all, which puts a missing attribute into
        // the sort as well.
        if (names[i][0] != 0)
            row->setAttribute ("ime", juce::CharPointer_UTF8 (names[i]));
        row->setAttribute ("id", ids[i]);
        row->setAttribute ("mark", i);
    }

    for (int direction : {1, -1})
    {
        const RowComparator comparator ("ime", direction);
        // Two copies, so that both sorts start from the same unsorted order in each direction.
        juce::XmlElement expected (tree), sorted (tree);
        // The second argument asks JUCE to keep equivalent elements in order, which makes this the
        // stable result that sortChildren has to match.
        expected.sortChildElements (comparator, true);
        comparator.sortChildren (sorted);

        juce::StringArray want, got;
        for (auto* row : expected.getChildIterator())
            want.add (row->getStringAttribute ("mark"));
        for (auto* row : sorted.getChildIterator())
            got.add (row->getStringAttribute ("mark"));
        EXPECT_EQ (got.joinIntoString (" "), want.joinIntoString (" ")) << "direction " << direction;
    }
}

//==============================================================================
// The order written out the plain way: each text copied into code points and
// every letter looked up in the alphabet texts. The browser's compare reads
// the texts in place from tables; both must give the same answer.
namespace reference
{
    // The alphabet comes from three translated texts. The position of a character in letters is
    // its rank, while lower and upper belong together by index, so they must list their letters in
    // the same order.
    struct Alphabet
    {
        juce::String letters, lower, upper;

        static const Alphabet& get()
        {
            // Translated once, on the first call, and then kept. The translations must be
            // installed before that, as a later change is not seen.
            static const Alphabet alphabet{TRANS ("abeceda"), TRANS ("male"), TRANS ("velike")};
            return alphabet;
        }

        juce::juce_wchar toUpper (juce::juce_wchar c) const
        {
            const int i = lower.indexOfChar (c);
            // A letter missing from the table, or without a partner in a shorter upper text, falls
            // back to JUCE's own case conversion.
            if (i >= 0 && i < upper.length())
                return upper[i];
            return juce::CharacterFunctions::toUpperCase (c);
        }
    };

    using Text = std::vector<juce::juce_wchar>;

    Text toText (const juce::String& s)
    {
        Text t;
        for (auto c : s)
            t.push_back (c);
        // The closing zero is neither a digit nor a space, so the scanning loops below stop on it
        // without checking a length.
        t.push_back (0);
        return t;
    }

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }
    bool isSpace (juce::juce_wchar c)
    {
        // Zero is ruled out explicitly, so that skipping blanks cannot run past the end of the
        // text.
        return c != 0 && juce::CharacterFunctions::isWhitespace (c);
    }

    // Runs without a leading zero: the longer run is the larger number, runs of
    // the same length compare by their first differing digit.
    int compareRight (const juce::juce_wchar* a, const juce::juce_wchar* b)
    {
        // Remembers the first differing digit but lets the length win. For 99 against 100 the bias
        // becomes 1 at the first digit, yet the left run ends first and the result is -1. For 19
        // against 21 both end together and the bias of -1 counts.
        int bias = 0;
        for (;; ++a, ++b)
        {
            const bool da = isDigit (*a), db = isDigit (*b);
            if (!da && !db)
                return bias;
            if (!da)
                return -1;
            if (!db)
                return 1;
            if (*a != *b && bias == 0)
                bias = *a < *b ? -1 : 1;
        }
    }

    // Runs with a leading zero compare digit by digit, like decimal fractions.
    int compareLeft (const juce::juce_wchar* a, const juce::juce_wchar* b)
    {
        for (;; ++a, ++b)
        {
            const bool da = isDigit (*a), db = isDigit (*b);
            if (!da && !db)
                return 0;
            // A run that ends first is smaller here too: "05" goes before "050", although both
            // have the same value.
            if (!da)
                return -1;
            if (!db)
                return 1;
            if (*a < *b)
                return -1;
            if (*a > *b)
                return 1;
        }
    }
    int referenceCompare (const juce::String& first, const juce::String& second)
    {
        const auto& alphabet = Alphabet::get();
        const Text a = toText (first), b = toText (second);
        size_t ia = 0, ib = 0;
        bool start = true;

        for (;;)
        {
            // A blank against a non-blank decides at once, which puts "a b" before "ab". At the
            // start this is skipped, so leading blanks do not count, and the loops after it make a
            // run of blanks weigh the same as a single one.
            if (!start && isSpace (a[ia]) != isSpace (b[ib]))
                return isSpace (b[ib]) ? 1 : -1;
            start = false;

            while (isSpace (a[ia]))
                ++ia;
            while (isSpace (b[ib]))
                ++ib;

            if (isDigit (a[ia]) && isDigit (b[ib]))
            {
                const bool leadingZero = a[ia] == '0' || b[ib] == '0';
                // One leading zero on either side is enough to choose the digit by digit
                // comparison. A result of 0 means equal runs, and the code goes on to step over
                // them one character at a time.
                const int r = leadingZero ? compareLeft (&a[ia], &b[ib]) : compareRight (&a[ia], &b[ib]);
                if (r != 0)
                    return r;
            }

            const auto c1 = a[ia], c2 = b[ib];

            if (c1 == c2)
            {
                if (c1 == 0)
                    return 0;
                ++ia;
                ++ib;
                continue;
            }

            const auto u1 = alphabet.toUpper (c1), u2 = alphabet.toUpper (c2);
            if (u1 != u2)
            {
                // The end of a text gets rank -1 without a lookup. Against a letter it loses by
                // rank, against another character by its code 0, so a shorter text goes before its
                // continuation, as with "Item" and "Items".
                const int i1 = u1 == 0 ? -1 : alphabet.letters.indexOfChar (u1);
                const int i2 = u2 == 0 ? -1 : alphabet.letters.indexOfChar (u2);
                if (i1 >= 0 && i2 >= 0)
                    return i1 < i2 ? -1 : 1;
                if (i2 >= 0)
                    return -1;
                if (i1 >= 0)
                    return 1;
                // Neither character is in the alphabet, so their code points decide.
                return u1 < u2 ? -1 : 1;
            }

            // Same letter in another case: both texts go on.
            if (c1 != 0)
                ++ia;
            if (c2 != 0)
                ++ib;
        }
    }
} // namespace reference

TEST (NaturalOrder, theFastCompareGivesTheOrderOfThePlainOne)
{
    // A small set makes collisions likely: blanks and zeros for the special runs, letters in both
    // cases, letters with carons, punctuation and characters of other alphabets. Zero is listed
    // twice, so runs with leading zeros come up more often.
    const juce::juce_wchar pieces[] = {' ',   ' ', '\t',  '0',   '0', '1', '5', '9',  'a',  'A',   'c', 0x10d,
                                       0x10c, 'z', 0x17e, 0x17d, '-', '.', ',', 0xe9, 0xc9, 0x3a9, 'x', 'X'};
    // The fixed seed gives the same texts in each run, so a mismatch can be repeated.
    std::mt19937 random (7);
    auto text = [&]
    {
        juce::String t;
        // Lengths run from 0 to 6, which includes empty texts and keeps equal pairs possible.
        const int length = (int) (random() % 7);
        for (int i = 0; i < length; ++i)
            t += juce::String::charToString (pieces[random() % (sizeof (pieces) / sizeof (pieces[0]))]);
        return t;
    };

    for (int i = 0; i < 200000; ++i)
    {
        const auto a = text(), b = text();
        // An assert, so the first mismatch ends the test instead of reporting up to 200000 of
        // them.
        ASSERT_EQ (sign (compareNaturalAlphabet (a, b)), sign (reference::referenceCompare (a, b)))
            << "'" << a << "' vs '" << b << "'";
    }
}
