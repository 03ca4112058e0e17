#include "RowComparator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace
{
    // Every character gets one collation unit, so that a comparison is a
    // comparison of numbers: the end of a text is 0, a character outside the
    // alphabet 0x100 + its upper-case code point, a letter of the alphabet
    // letterBase + its place in the alphabet. Lower-case letters share the
    // unit of their upper-case forms.
    constexpr std::uint32_t letterBase = 0x200000;
    constexpr juce::juce_wchar tabulated = 0x250; // Latin letters with their accents

    class Alphabet
    {
    public:
        static const Alphabet& get()
        {
            static const Alphabet alphabet (TRANS ("abeceda"), TRANS ("male"), TRANS ("velike"));
            return alphabet;
        }

        std::uint32_t unitOf (juce::juce_wchar c) const { return c < tabulated ? units[(size_t) c] : computeUnit (c); }

    private:
        Alphabet (const juce::String& l, const juce::String& lo, const juce::String& up)
            : letters (l), lower (lo), upper (up)
        {
            units[0] = 0;
            for (juce::juce_wchar c = 1; c < tabulated; ++c)
                units[(size_t) c] = computeUnit (c);
        }

        std::uint32_t computeUnit (juce::juce_wchar c) const
        {
            const int i = lower.indexOfChar (c);
            const auto u = (i >= 0 && i < upper.length()) ? upper[i] : juce::CharacterFunctions::toUpperCase (c);
            const int place = letters.indexOfChar (u);
            return place >= 0 ? letterBase + (std::uint32_t) place : 0x100 + (std::uint32_t) u;
        }

        juce::String letters, lower, upper;
        std::array<std::uint32_t, (size_t) tabulated> units;
    };

    // A UTF-8 text read one character at a time, without copying it.
    struct Reader
    {
        explicit Reader (const juce::String& s) : p (s.toRawUTF8()) {}

        juce::juce_wchar peek() const
        {
            const auto byte = (unsigned char) *p;
            return byte < 0x80 ? (juce::juce_wchar) byte : juce::CharPointer_UTF8 (p).operator*();
        }

        void next()
        {
            if ((unsigned char) *p < 0x80)
                ++p;
            else
                p = (juce::CharPointer_UTF8 (p) + 1).getAddress();
        }

        const char* p;
    };

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    bool isSpace (juce::juce_wchar c)
    {
        if (c < 0x80)
            return c == ' ' || (c >= '\t' && c <= '\r');
        return juce::CharacterFunctions::isWhitespace (c);
    }

    // Runs without a leading zero: the longer run is the larger number, runs of
    // the same length compare by their first differing digit.
    int compareRight (const char* a, const char* b)
    {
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
    int compareLeft (const char* a, const char* b)
    {
        for (;; ++a, ++b)
        {
            const bool da = isDigit (*a), db = isDigit (*b);
            if (!da && !db)
                return 0;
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
} // namespace

int compareNaturalAlphabet (const juce::String& first, const juce::String& second)
{
    const auto& alphabet = Alphabet::get();
    Reader a (first), b (second);
    bool start = true;

    for (;;)
    {
        auto c1 = a.peek(), c2 = b.peek();

        if (!start && isSpace (c1) != isSpace (c2))
            return isSpace (c2) ? 1 : -1;
        start = false;

        while (isSpace (c1))
        {
            a.next();
            c1 = a.peek();
        }
        while (isSpace (c2))
        {
            b.next();
            c2 = b.peek();
        }

        if (isDigit (c1) && isDigit (c2))
        {
            const bool leadingZero = c1 == '0' || c2 == '0';
            const int r = leadingZero ? compareLeft (a.p, b.p) : compareRight (a.p, b.p);
            if (r != 0)
                return r;
        }

        if (c1 == c2)
        {
            if (c1 == 0)
                return 0;
            a.next();
            b.next();
            continue;
        }

        const auto u1 = alphabet.unitOf (c1), u2 = alphabet.unitOf (c2);
        if (u1 != u2)
            return u1 < u2 ? -1 : 1;

        // Same letter in another case (neither text has ended): both go on.
        a.next();
        b.next();
    }
}

RowComparator::RowComparator (const juce::String& attributeName, int sortDirection)
    : attribute (attributeName), direction (sortDirection)
{
}

int RowComparator::compareTexts (const juce::String& keyA, const juce::String& idA, const juce::String& keyB,
                                 const juce::String& idB) const
{
    const int r = compareNaturalAlphabet (keyA, keyB);
    return (r != 0 ? r : idA.compareNatural (idB)) * direction;
}

int RowComparator::compareElements (const juce::XmlElement* a, const juce::XmlElement* b) const
{
    return compareTexts (a->getStringAttribute (attribute), a->getStringAttribute ("id"),
                         b->getStringAttribute (attribute), b->getStringAttribute ("id"));
}

void RowComparator::sortChildren (juce::XmlElement& parent) const
{
    struct Row
    {
        juce::String key, id;
        juce::XmlElement* element;
    };
    std::vector<Row> rows;
    rows.reserve ((size_t) parent.getNumChildElements());
    for (auto* child : parent.getChildIterator())
        rows.push_back ({child->getStringAttribute (attribute), child->getStringAttribute ("id"), child});

    std::stable_sort (rows.begin(), rows.end(),
                      [this] (const Row& a, const Row& b) { return compareTexts (a.key, a.id, b.key, b.id) < 0; });

    // Unlinking the first child and putting a row in front are both one
    // step, so the new order costs one pass.
    while (auto* first = parent.getFirstChildElement())
        parent.removeChildElement (first, false);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        parent.prependChildElement (row->element);
}
