/*
 * Cleans and groups account numbers, and builds and spaces out payment references. sklicRF relies
 * on cleanIBAN to reduce its input to capitals and digits before it computes the check digits; the
 * other functions are independent string operations.
 */
#include "PaymentReference.h"

namespace
{
    const juce::String keptCharacters ("QWERTZUIOPASDFGHJKLYXCVBNM1234567890");
}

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

juce::String formatIBAN (const juce::String& text)
{
    juce::String result;
    const int length = text.length();
    for (int i = 0; i < length; i += 4)
        result << text.substring (i, i + 4) << " ";
    return result.trim();
}

juce::String sklicSI00 (int first, int second)
{
    return "SI00" + juce::String (first) + juce::String (second);
}

juce::String sklicRF (const juce::String& reference)
{
    // "RF00" goes behind the reference, with 00 holding the place of the check digits. Dashes
    // become X here and in the returned text, so that the digits match what is returned.
    const auto cleaned = cleanIBAN ((reference + "RF00").replace ("-", "X"));

    // The numeric form grows by two digits per letter; reducing modulo 97 digit
    // by digit gives the same remainder as the whole number without overflow.
    int remainder = 0;
    auto feed = [&remainder] (int digit) { remainder = (remainder * 10 + digit) % 97; };

    for (auto c : cleaned)
    {
        if (c >= '0' && c <= '9')
        {
            feed ((int) (c - '0'));
        }
        else
        {
            // Letters count from A = 10 to Z = 35, so R feeds 2 and then 7.
            const auto value = juce::String ((int) c - 55);
            for (auto d : value)
                feed ((int) (d - '0'));
        }
    }

    // The remainder is 0 to 96, so the check is 2 to 98 and may need a leading zero. Reference "1"
    // is read as 1271500, remainder 24, and gives "RF741".
    const int check = 98 - remainder;
    return "RF" + juce::String (check).paddedLeft ('0', 2) + reference.replace ("-", "X");
}

juce::String formatSklic (const juce::String& reference)
{
    if (reference.startsWith ("SI"))
        return reference.substring (0, 4) + " " + reference.substring (4);
    if (reference.startsWith ("RF"))
        return "RF " + reference.substring (2);
    return reference;
}
