/*
 * Decides whether typed or stored fiscal set-up texts may be used, and keeps no state between
 * calls. softwareSupplier strips a text down to its number and returns it only if hasCheckDigit
 * agrees, and storedSoftwareSupplier puts the setting through the same test, so an empty result
 * stands for every refusal.
 */
#include "FiscalSetUpRules.h"

#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"

bool FiscalSetUpRules::isLabel (const juce::String& text)
{
    const int length = text.length();
    if (length < 1 || length > labelLength)
        return false;
    // Only ASCII: the service's pattern is [0-9a-zA-Z]{1,20}.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

juce::String FiscalSetUpRules::softwareSupplier (const juce::String& typed)
{
    auto number = typed.trim();
    if (number.startsWithIgnoreCase ("SI"))
        number = number.substring (2).trimStart();
    if (number.length() != 8 || !number.containsOnly ("0123456789") || number.containsOnly ("0")
        || !hasCheckDigit (number))
        return {};
    return number;
}

bool FiscalSetUpRules::hasCheckDigit (const juce::String& number)
{
    if (number.length() != 8 || !number.containsOnly ("0123456789"))
        return false;
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (8 - i) * (number[i] - '0');
    // For 1234567 the sum is 112, whose remainder by 11 is 2, so the check digit is 9 and 12345679
    // passes.
    const int check = 11 - sum % 11;
    if (check == 11)
        return false;
    return number[7] - '0' == (check == 10 ? 0 : check);
}

juce::String FiscalSetUpRules::storedSoftwareSupplier()
{
    return softwareSupplier (SettingsStore::current().getValue (FiscalSettingKeys::fursSoftwareSupplier));
}
