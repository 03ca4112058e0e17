/*
 * Checks the text functions for payment references and account numbers against fixed tables of
 * input and expected output. References with RF check digits are also tried on generated input,
 * where remainderOf works out the remainder itself, so a mistake in sklicRF is not repeated in its
 * check. The other tests cover joining two numbers into a reference, the print and electronic
 * forms of an account number, its check digits, and the forms in which references are printed and
 * compared. The tests share no state and can run in any order.
 */
#include "data/values/PaymentReference.h"

#include <gtest/gtest.h>
#include "tests/support/TestText.h"

namespace
{

    /** How a bank reads any RF reference: the first four characters moved to
        the end, each letter replaced by its number (A = 10 ... Z = 35), the
        whole taken modulo 97, which must leave 1. */
    int remainderOf (const juce::String& reference)
    {
        const auto moved = reference.substring (4) + reference.substring (0, 4);
        int remainder = 0;
        for (auto c : moved)
        {
            // Expects only digits and capitals A to Z: a small letter or a hyphen would get a
            // wrong number without any error.
            const int value = (c >= '0' && c <= '9') ? (int) (c - '0') : (int) (c - 'A') + 10;
            // A letter stands for two digits, so it shifts the remainder by 100, a digit by 10.
            // Reducing at each step keeps the value below 9700, however long the reference. "RF04"
            // runs 27, 96, 87, 1.
            remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
        }
        return remainder;
    }
} // namespace

TEST (PaymentReference, creditorReferencesCarryTheirCheckDigitsAndTheCallersText)
{
    // A hyphen becomes X and counts as that letter in the check digits. With no text at all, RF00
    // reads 271500, which leaves 94, and 98 - 94 gives 4, written with two digits as 04.
    const struct
    {
        juce::String reference, expected;
    } cases[] = {
        {"539007547034", "RF18539007547034"}, // the example of ISO 11649
        {"A1-2-3", "RF89A1X2X3"},
        {"", "RF04"},
        {"ab-1", "RF52abX1"}, // check digits of ABX1; the tail keeps the case
        {"AB-1", "RF52ABX1"},
        {"AB 1", "RF62AB 1"}, // the digits of AB1: a blank is left out but kept
        {"AB1", "RF62AB1"},
        {u8 ("AB\xc4\x8c"
             "1"),
         u8 ("RF62AB\xc4\x8c"
             "1")},                                         // so is a letter outside A to Z
        {"ABCDEFGHIJKLMNOPQRS", "RF31ABCDEFGHIJKLMNOPQRS"}, // 19 letters: 44 digits with RF00
        {"ZZZZZZZZZZZZZZZZZZZ", "RF15ZZZZZZZZZZZZZZZZZZZ"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (sklicRF (c.reference), c.expected) << c.reference;
}

TEST (PaymentReference, everyCreditorReferenceReadsBackWithRemainderOne)
{
    const juce::String alphabet ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
    // The fixed seed gives the same 500 references on every run, so a failure can be repeated.
    juce::Random random (20240506);

    for (int i = 0; i < 500; ++i)
    {
        juce::String reference;
        // Lengths run from 0 to 19, so the empty reference can come up too.
        const int length = random.nextInt (20);
        for (int k = 0; k < length; ++k)
            reference << juce::String::charToString (alphabet[random.nextInt (alphabet.length())]);

        const auto result = sklicRF (reference);
        // Compares only the text after the first four characters, as those are taken from the
        // result itself; the checks below cover the digits.
        ASSERT_EQ (result, result.substring (0, 4) + reference.replace ("-", "X")) << reference;
        EXPECT_EQ (remainderOf (result), 1) << reference << " -> " << result;

        const auto digits = result.substring (2, 4);
        ASSERT_TRUE (digits.containsOnly ("0123456789")) << result;
        // The remainder alone would also accept 00, 01 and 99, which equal 97, 98 and 2 modulo 97.
        // Subtracting a remainder of 0 to 96 from 98 gives only 2 to 98.
        EXPECT_GE (digits.getIntValue(), 2) << result;
        EXPECT_LE (digits.getIntValue(), 98) << result;
    }
}

TEST (PaymentReference, nationalReferencesJoinBothNumbersUnpadded)
{
    EXPECT_EQ (sklicSI00 (2018, 15), "SI00201815");
    EXPECT_EQ (sklicSI00 (2018, 5), "SI0020185");
    // The numbers are joined as text, so a minus sign stays.
    EXPECT_EQ (sklicSI00 (-1, 3), "SI00-13");
}

TEST (PaymentReference, accountNumbersAreKeptCleanAndShownInFours)
{
    // Public example accounts: print form and electronic form.
    const struct
    {
        const char* print;
        const char* electronic;
    } accounts[] = {
        {"GB82 WEST 1234 5698 7654 32", "GB82WEST12345698765432"},
        {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000"},
        {"SI56 2633 0001 2039 086", "SI56263300012039086"},
    };
    for (const auto& a : accounts)
    {
        EXPECT_EQ (cleanIBAN (a.print), a.electronic);
        EXPECT_EQ (formatIBAN (a.electronic), a.print);
    }

    EXPECT_EQ (cleanIBAN (" si56 1910-0000 "), "SI5619100000");
    EXPECT_EQ (cleanIBAN (u8 ("SI56 \xc4\x8d\xc5\xbe\xc3\xa9 01")), "SI5601") << "letters with diacritics vanish";
    EXPECT_EQ (cleanIBAN (u8 ("\xc4\xb1\xc5\xbf")), "") << "no letter becomes A to Z by upper-casing";

    EXPECT_EQ (formatIBAN (""), "");
    EXPECT_EQ (formatIBAN ("ABCDE"), "ABCD E");
    EXPECT_EQ (formatIBAN ("ABCDEFGH"), "ABCD EFGH") << "no trailing blank";
    EXPECT_EQ (formatIBAN ("AB CDEF"), "AB C DEF") << "blanks inside count as characters";
}

TEST (PaymentReference, anAccountNumberWithWrongCheckDigitsIsTold)
{
    const struct
    {
        // Expected as cleanIBAN leaves it, without blanks and in capitals; small letters are
        // refused, not converted.
        const char* clean;
        bool valid;
    } accounts[] = {
        {"GB82WEST12345698765432", true},
        {"DE89370400440532013000", true},
        {"SI56263300012039086", true},
        {"SI56263300012039087", false},    // one digit mistyped
        {"SI65263300012039086", false},    // the check digits turned
        {"DE89370400440532031000", false}, // two digits turned
        {"SI56", false},
        {"5I56263300012039086", false},
        {"SIX6263300012039086", false},
        {"si56263300012039086", false},                  // not clean
        {"GB82WEST1234569876543212345678901234", false}, // longer than 34
    };
    for (const auto& a : accounts)
        EXPECT_EQ (ibanCheckDigitsValid (a.clean), a.valid) << a.clean;
}

TEST (PaymentReference, printedReferencesGetABlankAfterTheirModel)
{
    // The blank comes after four characters for SI but after two for RF, whose check digits stay
    // with the number. Small letters are not recognised as a model.
    const struct
    {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"SI0020185", "SI00 20185"},
        {"RF18539007547034", "RF 18539007547034"},
        {"SI", "SI "},
        {"RF", "RF "},
        {"si00123", "si00123"},
        {"S", "S"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatSklic (c.stored), c.printed) << c.stored;
}

TEST (PaymentReference, siAndRfReferencesCompareWithoutBlanksAndSeparators)
{
    // Two digits must follow SI or RF, in either case, before blanks, hyphens, slashes and dots
    // are dropped and letters raised. Without that rule, ordinary words such as "SIPON" would be
    // altered too.
    const struct
    {
        juce::String reference, comparable;
    } cases[] = {
        {"SI00 2026-001234", "SI002026001234"},
        {" si00/2026.001234 ", "SI002026001234"},
        {"SI002026001234", "SI002026001234"},
        {"SI12 2024-118", "SI122024118"},
        {"RF18 5390 0754 7034", "RF18539007547034"},
        {"rf52 abX1", "RF52ABX1"},
        // Any other text is compared as it stands.
        {"Si vino 12", "Si vino 12"},
        {"SIPON 2026-1", "SIPON 2026-1"},
        {"RF A-12", "RF A-12"},
        {u8 ("Ra\xc4\x8dun 2026-15"), u8 ("Ra\xc4\x8dun 2026-15")},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (comparableSklic (c.reference), c.comparable) << c.reference;
}
