#include "PaymentReference.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cwctype>

namespace
{
    /** The characters an account number or a creditor reference keeps; only
        membership counts. */
    const juce::String keptCharacters ("QWERTZUIOPASDFGHJKLYXCVBNM1234567890");

    /** Each digit as itself, any other character as its code less 55, so that
        "A" reads 10 and "Z" 35. */
    juce::String lettersToDigits (const juce::String& text)
    {
        juce::String digits;
        for (auto c : text)
        {
            if (std::iswdigit ((wint_t) c))
                digits << juce::String::charToString (c);
            else
                digits << juce::String ((int) c - 55);
        }
        return digits;
    }

    /** The value of a text of digits. The numeric form of a reference grows by
        two digits per letter (44 for a 19-letter label), far beyond any
        machine integer, so it is read into an integer of unbounded size. */
    boost::multiprecision::cpp_int parseBigInteger (const juce::String& digits)
    {
        boost::multiprecision::cpp_int value = 0;
        for (auto c : digits)
            value = value * 10 + ((int) c - 48);
        return value;
    }
} // namespace

juce::String cleanIBAN (const juce::String& text)
{
    juce::String result;
    for (auto c : text)
    {
        const auto upper = (c >= 'a' && c <= 'z') ? (juce::juce_wchar) (c - 'a' + 'A') : c;
        if (keptCharacters.containsChar (upper))
            result << juce::String::charToString (upper);
    }
    return result;
}

bool ibanCheckDigitsValid (const juce::String& clean)
{
    if (clean.length() < 5 || clean.length() > 34 || clean != cleanIBAN (clean))
        return false;
    for (int i = 0; i < 4; ++i)
        if (juce::CharacterFunctions::isDigit (clean[i]) != (i >= 2))
            return false;

    const auto rearranged = clean.substring (4) + clean.substring (0, 4);
    return parseBigInteger (lettersToDigits (rearranged)) % 97 == 1;
}

juce::String formatIBAN (const juce::String& text)
{
    juce::String result;
    const int length = text.length();
    for (int i = 0; i < length; i += 4)
        result << text.substring (i, i + 4) << " ";

    const juce::String whiteSpace (" \t\r\n");
    return result.trimCharactersAtStart (whiteSpace).trimCharactersAtEnd (whiteSpace);
}

juce::String sklicSI00 (int first, int second)
{
    return "SI00" + juce::String (first) + juce::String (second);
}

juce::String sklicRF (const juce::String& reference)
{
    const auto cleaned = cleanIBAN ((reference + "RF00").replace ("-", "X"));
    const auto remainder = (int) (parseBigInteger (lettersToDigits (cleaned)) % 97);
    const int check = 98 - remainder;
    return "RF" + juce::String (check).paddedLeft ('0', 2) + reference.replace ("-", "X");
}

bool isModelSklic (const juce::String& reference)
{
    const auto cleaned = cleanIBAN (reference);
    return (cleaned.startsWith ("SI") || cleaned.startsWith ("RF")) && cleaned.length() >= 4
           && juce::CharacterFunctions::isDigit (cleaned[2]) && juce::CharacterFunctions::isDigit (cleaned[3]);
}

juce::String comparableSklic (const juce::String& reference)
{
    return isModelSklic (reference) ? cleanIBAN (reference) : reference;
}

juce::String formatSklic (const juce::String& reference)
{
    if (reference.startsWith ("SI"))
        return reference.substring (0, 4) + " " + reference.substring (4);
    if (reference.startsWith ("RF"))
        return "RF " + reference.substring (2);
    return reference;
}
