/*
 * Turns a query template into runnable SQL by plain text replacement, with the words taken from
 * translations and the variety ids from settings.
 */
#include "WinePlaceholders.h"

#include "data/session/MySQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeSettingKeys.h"

const char* const WinePlaceholders::fromStock = "FROM zaloga AS z";
// Begins with a comma because the placeholder directly follows the template's select list, so two
// more columns can join it before FROM.
const char* const WinePlaceholders::fromMovements =
    ",z.smer AS smer,g.id AS gid FROM pretok AS z LEFT JOIN glavna AS g ON g.id=z.glavna ";

namespace
{
    juce::String literalOf (const char* key)
    {
        return MySQLtoXml::escapeString (juce::translate (key));
    }
} // namespace

juce::String WinePlaceholders::unlabelledVarieties()
{
    auto& settings = SettingsStore::current();
    // With neither setting stored this gives "1,1".
    return juce::String (settings.getIntValue (UpgradeSettingKeys::beloBrezOznakeId, 1)) + ","
           + juce::String (settings.getIntValue (UpgradeSettingKeys::rdeceBrezOznakeId, 1));
}

juce::String WinePlaceholders::fill (const juce::String& sql, Source source)
{
    // The last two keys end in a space, which is part of the key looked up.
    auto text = sql.replace ("{belovino}", literalOf ("belovino"))
                    .replace ("{rdecevino}", literalOf ("rdecevino"))
                    .replace ("{vkleti}", literalOf ("log_v kleti "))
                    .replace ("{vskladiscu}", literalOf ("log_skladisce "));
    // The settings are read only when the template asks for them.
    if (text.contains ("{brezoznakesorte}"))
        text = text.replace ("{brezoznakesorte}", unlabelledVarieties());
    if (source == Source::stock)
        text = text.replace ("{from table as z}", fromStock);
    else if (source == Source::movements)
        text = text.replace ("{from table as z}", fromMovements);
    return text;
}
