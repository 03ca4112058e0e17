/*
 * Tests texts against the forms of the fiscal schema; each test answers yes or no and neither
 * trims nor changes its text. The stricter tests build on the plainer ones, and the label and
 * check-digit rules are borrowed from FiscalSetUpRules, so a value accepted in a form is not
 * refused here by a different rule.
 */
#include "FursFields.h"

#include "fiscal/FiscalSetUpRules.h"

namespace
{
    constexpr const char* digits = "0123456789";

    // An empty text passes, and therefore also passes isXmlText and isLineText; where content is
    // required, fits has to be asked too.
    bool allOf (const juce::String& text, bool (*accepted) (juce::juce_wchar))
    {
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
            if (!accepted (*p))
                return false;
        return true;
    }
} // namespace

bool FursFields::isTaxNumber (const juce::String& text)
{
    return text.length() == 8 && text.containsOnly (digits) && !text.containsOnly ("0");
}

bool FursFields::isCheckedTaxNumber (const juce::String& text)
{
    return isTaxNumber (text) && FiscalSetUpRules::hasCheckDigit (text);
}

bool FursFields::isLineText (const juce::String& text)
{
    return isXmlText (text) && !text.containsAnyOf ("\t\n\r");
}

bool FursFields::isLabel (const juce::String& text)
{
    // One rule with the forms where the labels are typed.
    return FiscalSetUpRules::isLabel (text);
}

bool FursFields::isXmlText (const juce::String& text)
{
    return allOf (text,
                  [] (juce::juce_wchar c)
                  {
                      // The gap between U+D7FF and U+E000 leaves out the surrogates, which are not
                      // characters by themselves.
                      return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                             || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
                  });
}

bool FursFields::isInvoiceNumber (const juce::String& text)
{
    // fits also refuses the empty text, which containsOnly would accept.
    return fits (text, numberLength) && text.containsOnly (digits);
}

bool FursFields::fits (const juce::String& text, int maxLength)
{
    const int length = text.length();
    return length >= 1 && length <= maxLength;
}

bool FursFields::isDate (const juce::String& text)
{
    if (text.length() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    const auto year = text.substring (0, 4), month = text.substring (5, 7), day = text.substring (8, 10);
    if (!year.containsOnly (digits) || !month.containsOnly (digits) || !day.containsOnly (digits))
        return false;

    const int y = year.getIntValue(), m = month.getIntValue(), d = day.getIntValue();
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested before it indexes the table. 2024-02-29 passes with 28 + 1 days, while
    // 1900-02-29 fails because 1900 divides by 100 but not by 400.
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

bool FursFields::isUuid (const juce::String& text)
{
    if (text.length() != 36)
        return false;
    for (int i = 0; i < 36; ++i)
    {
        const auto c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : juce::CharacterFunctions::getHexDigitValue (c) < 0)
            return false;
    }
    return true;
}
