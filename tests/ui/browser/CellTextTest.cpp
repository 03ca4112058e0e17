/*
 * Pins how CellText turns stored values into shown text and typed text back into stored form, one
 * display code at a time, and checks the helpers for choice lists and payment references. format()
 * returns the text and writes the justification through its last argument, while decode() goes the
 * other way without one. The tables feed literal UTF-8 through u8() so that Slovene letters
 * compare correctly. One test joins the two directions and asks that a shown value decodes to
 * exactly what was stored.
 */
#include "BrowserTranslations.h"
#include "tests/support/LogCapture.h"
#include "ui/browser/CellText.h"

#include "data/values/DocumentChoices.h"
#include "data/values/PaymentReference.h"
#include "tests/support/TestText.h"

namespace
{
    const auto L = juce::Justification::centredLeft;
    const auto R = juce::Justification::centredRight;
    const auto C = juce::Justification::centred;

    // One row of the display table: raw is the value as stored, text is what the cell must show.
    // The width matters to the code 8 rows, which shorten long texts; the other rows pass 0.
    struct Shown
    {
        int code;
        const char* raw;
        int width;
        const char* text;
        juce::Justification justification;
    };

} // namespace

TEST (CellText, everyDisplayCodeShowsItsTextAndJustification)
{
    // Code 8 keeps 30 of 31 characters at width 20 and then adds dots, but at width 0 even "x"
    // becomes just the dots. Code 15 rounds 1.23456 to 1,2346, and code 20 takes -2.5 away from
    // zero to -3. Unknown choice values such as 99 show empty, while an untranslated code 7 text
    // shows as itself.
    const Shown cases[] = {
        {3, "SI56191000000123438", 0, "SI56 1910 0000 0123 438", C},
        {4, "2", 0, "Drugi račun", L},
        {4, "3", 0, "Račun & Drugi račun", L},
        {4, "99", 0, "", L},
        {5, "5", 0, "Storitev", L},
        {5, "99", 0, "", L},
        {6, "a;b", 0, "a;b", L},
        {7, "Invoice", 0, "Račun", L},
        {7, "nobody translated this", 0, "nobody translated this", L},
        {8, "1234567890123456789012345678901", 20, "123456789012345678901234567890...", L},
        {8, "one\r\nline", 20, "oneline", L},
        {8, "x", 0, "...", L},
        {9, "text", 0, "text", L},
        {10, "text", 0, "text", R},
        {11, "0.00", 0, "0,00", R},
        {12, "0.00", 0, "", R},
        {12, "1234.5", 0, "1234,50", R},
        {13, "0", 0, "-", R},
        {13, "-2.5", 0, "-2,50", R},
        {14, "7", 0, "7,00", R},
        {15, "1.23456", 0, "1,2346", R},
        {16, "3", 0, "3,00", C},
        {17, "", 0, "0,00", C},
        {18, "0.5", 0, "0,5000", C},
        {19, "12.9", 0, "12", R},
        {20, "-2.5", 0, "-3", C},
        {21, "7", 0, "7", L},
        {22, "2017-03-05", 0, "05.03.2017", C},
        {22, "2017-03-05 10:11:12", 0, "05.03.2017", C},
        {22, "", 0, "-", C},
        {22, "2017-3-5", 0, "-", C},
        {24, "2017-03-05 12:00:00", 0, "05.03.2017", C},
        {23, "05032017", 0, "05.03.2017", C},
        {23, "5032017", 0, "-", C},
        {25, "1", 0, "Da", C},
        {25, " yes", 0, "Da", C},
        {25, "0", 0, "Ne", C},
        {25, "", 0, "Ne", C},
        {26, "0", 0, "Rdeče", C},
        {26, "1", 0, "Belo", C},
        {26, "2", 0, "", C},
        {26, " ", 0, "", C},
        {0, "raw", 0, "raw", C},
        {27, "raw", 0, "raw", C},
    };

    for (auto& c : cases)
    {
        // Starts from a value that no row expects, so a code that forgets to set the justification
        // fails here.
        auto justification = juce::Justification (juce::Justification::topLeft);
        EXPECT_EQ (CellText::format (c.code, u8 (c.raw), c.width, justification), u8 (c.text))
            << "code " << c.code << " raw '" << c.raw << "'";
        EXPECT_EQ (justification.getFlags(), c.justification.getFlags()) << "code " << c.code;
    }
}

TEST (CellText, typedTextsAreStoredInTheServersForm)
{
    // Has to exist before the loop below, because the log line checked at the end comes out of one
    // of the decode calls.
    LogCapture log;
    // Typed decimals are cut, not rounded as they are for display: 1,239 becomes 1.23 and 1,23456
    // becomes 1.2345. Dates get a fixed noon time, and an impossible one such as 32-01-2017 is
    // stored as empty.
    const std::tuple<int, const char*, const char*> cases[] = {
        {3, " si56 1910-0000 ", "SI5619100000"},
        {11, "1,239", "1.23"},
        {12, "abc", "0.00"},
        {14, "-2,5", "-2.50"},
        {15, "1,23456", "1.2345"},
        {18, "2", "2.0000"},
        {19, "12,9", "12"},
        {20, "-2,5", "-3"},
        {24, "05-03-2017", "2017-03-05 12:00:00"},
        {24, "5.3.2017", "2017-03-05 12:00:00"},
        {24, "", ""},
        {24, "32-01-2017", ""},
        {25, "Da", "1"},
        {25, "Ne", "0"},
        {26, "Belo", "1"},
        {26, "Rdeče", "0"},
        {26, "rosé", "2"},
        {6, "x;y", "x;y"},
        {4, "Račun", "0"},
    };

    for (auto& [code, typed, stored] : cases)
        EXPECT_EQ (CellText::decode (code, u8 (typed)), u8 (stored)) << "code " << code << " typed '" << typed << "'";

    EXPECT_TRUE (log.contains ("<PregledBaze::decodeTextForCell> ERROR: to ni se narejeno"));
}

TEST (CellText, aShownEditableValueDecodesToWhatWasStored)
{
    // The values are already in the form decode() produces, otherwise the round trip could not
    // give them back. A date needs 12:00:00, since the cell drops the time and decode() puts noon
    // in again.
    const std::pair<int, const char*> stored[] = {
        {11, "1234.50"}, {15, "0.1250"}, {19, "42"}, {24, "2017-03-05 12:00:00"}, {25, "1"},
        {25, "0"},       {26, "0"},      {26, "1"},  {3, "SI56191000000123438"},
    };

    for (auto& [code, value] : stored)
    {
        auto justification = juce::Justification (juce::Justification::centred);
        EXPECT_EQ (CellText::decode (code, CellText::format (code, value, 10, justification)), juce::String (value))
            << "code " << code;
    }
}

TEST (CellText, documentListsKeepTheirOrderAndCombinedCaptions)
{
    const auto types = tipRacunaFilterChoices();
    // The comparison is by position, so 3 after 12 is part of the expectation and not a sorting
    // slip.
    const juce::Array<juce::var> expected{0, 1, 2, 6, 10, 12, 3, 13};
    EXPECT_EQ (types.values, expected);

    const auto opis = CellText::opisPostavkChoices();
    EXPECT_EQ (opis.size(), 25);
    const auto kinds = vrstePostavkChoices();
    for (auto& v : kinds.values)
        EXPECT_GE (opis.indexOfValue (v), 0) << v.toString();
}

TEST (PaymentTexts, referencesAndAccountNumbers)
{
    // sklicRF replaces a hyphen by X and puts two check digits after RF. For the empty reference,
    // RF00 read as 271500 leaves 94 modulo 97, and 98 - 94 gives 04, padded to two digits.
    // formatSklic splits after SI00 or after RF and leaves lower case input alone.
    const std::pair<juce::String, juce::String> cases[] = {
        {sklicRF ("539007547034"), "RF18539007547034"},
        {sklicRF ("A1-2-3"), "RF89A1X2X3"},
        {sklicRF (""), "RF04"},
        {sklicRF ("ab-1"), "RF52abX1"},
        {sklicRF ("ABCDEFGHIJKLMNOPQRS"), "RF31ABCDEFGHIJKLMNOPQRS"},
        {sklicSI00 (2018, 5), "SI0020185"},
        {sklicSI00 (-1, 3), "SI00-13"},
        {formatSklic ("SI0020185"), "SI00 20185"},
        {formatSklic ("RF18539007547034"), "RF 18539007547034"},
        {formatSklic ("SI"), "SI "},
        {formatSklic ("si00123"), "si00123"},
        {formatIBAN (""), ""},
        {formatIBAN ("ABCDE"), "ABCD E"},
        {formatIBAN ("ABCDEFGH"), "ABCD EFGH"},
        {cleanIBAN (u8 ("ščSI56 1910-0000")), "SI5619100000"},
    };

    for (auto& [got, expected] : cases)
        EXPECT_EQ (got, expected);
}
