#include "BrowserTranslations.h"
#include "ui/browser/RowComparator.h"

namespace
{
    juce::String u8 (const char* s)
    {
        return juce::String::fromUTF8 (s);
    }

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

    for (auto& [a, b, expected] : cases)
    {
        EXPECT_EQ (sign (compareNaturalAlphabet (u8 (a), u8 (b))), expected) << "'" << a << "' vs '" << b << "'";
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
    EXPECT_GT (up.compareElements (&a, &b), 0);
    EXPECT_LT (down.compareElements (&a, &b), 0);
    EXPECT_LT (up.compareElements (&c, &a), 0) << "a missing attribute is an empty text";
}
