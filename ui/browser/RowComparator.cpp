#include "RowComparator.h"

#include <vector>

namespace
{
    struct Alphabet
    {
        juce::String letters, lower, upper;

        static const Alphabet& get()
        {
            static const Alphabet alphabet{TRANS ("abeceda"), TRANS ("male"), TRANS ("velike")};
            return alphabet;
        }

        juce::juce_wchar toUpper (juce::juce_wchar c) const
        {
            const int i = lower.indexOfChar (c);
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
        t.push_back (0);
        return t;
    }

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }
    bool isSpace (juce::juce_wchar c)
    {
        return c != 0 && juce::CharacterFunctions::isWhitespace (c);
    }

    // Runs without a leading zero: the longer run is the larger number, runs of
    // the same length compare by their first differing digit.
    int compareRight (const juce::juce_wchar* a, const juce::juce_wchar* b)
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
    int compareLeft (const juce::juce_wchar* a, const juce::juce_wchar* b)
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
    const Text a = toText (first), b = toText (second);
    size_t ia = 0, ib = 0;
    bool start = true;

    for (;;)
    {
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
            const int i1 = u1 == 0 ? -1 : alphabet.letters.indexOfChar (u1);
            const int i2 = u2 == 0 ? -1 : alphabet.letters.indexOfChar (u2);
            if (i1 >= 0 && i2 >= 0)
                return i1 < i2 ? -1 : 1;
            if (i2 >= 0)
                return -1;
            if (i1 >= 0)
                return 1;
            return u1 < u2 ? -1 : 1;
        }

        // Same letter in another case: both texts go on.
        if (c1 != 0)
            ++ia;
        if (c2 != 0)
            ++ib;
    }
}

RowComparator::RowComparator (const juce::String& attributeName, int sortDirection)
    : attribute (attributeName), direction (sortDirection)
{
}

int RowComparator::compareElements (const juce::XmlElement* a, const juce::XmlElement* b) const
{
    const int r = compareNaturalAlphabet (a->getStringAttribute (attribute), b->getStringAttribute (attribute));
    if (r != 0)
        return r * direction;
    return a->getStringAttribute ("id").compareNatural (b->getStringAttribute ("id")) * direction;
}
