/*
 * Brings a tax number into its country's form by cleaning the text, then choosing between bare
 * number and prefix.
 */
#include "TaxNumberRule.h"

namespace
{
    juce::String fromFirstDigit (const juce::String& text)
    {
        const int first = text.indexOfAnyOf ("0123456789");
        // A text without digits is returned whole instead of being emptied.
        return first < 0 ? text : text.substring (first);
    }

    juce::String digitsOf (const juce::String& text)
    {
        return text.retainCharacters ("0123456789");
    }
} // namespace

juce::String normaliseTaxNumber (const juce::String& taxNumber, bool vatRegistered, bool euCountry,
                                 const juce::String& countryCode)
{
    const auto t = taxNumber.removeCharacters ("\r\n").trim();
    if (t.isEmpty() || !euCountry)
        return t;

    if (!vatRegistered)
        return fromFirstDigit (t);

    if (countryCode == "AT")
        return "ATU" + digitsOf (t);
    if (countryCode == "GR")
        return "EL" + digitsOf (t);

    static const juce::StringArray keepsLetters{"CY", "IE", "NL", "PL", "ES", "GB"};
    if (keepsLetters.contains (countryCode))
        return t.startsWith (countryCode) ? t : countryCode + t;

    // Existing letters and separators go before the code is added, so "DE 123.456" and "DE123456"
    // both give "DE123456" for "DE".
    return countryCode + digitsOf (t);
}
