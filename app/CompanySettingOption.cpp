/*
 * Walks the command line for each occurrence of the option, checks the key against the allowed
 * list and stores the text. The settings are saved once at the end, and only if something was
 * taken.
 */
#include "CompanySettingOption.h"

#include "data/system/MostrelLog.h"
#include "data/upgrades/EarlySchemaSteps.h"

juce::StringArray CompanySettingOption::apply (const juce::StringArray& arguments, SettingsStore& settings)
{
    constexpr const char* tag = "CompanySettingOption::apply";
    const auto allowed = companySettingKeys();
    juce::StringArray allowedNames, taken;
    for (const auto& key : allowed)
        allowedNames.add (key.getText());

    for (int i = arguments.indexOf (option); i >= 0; i = arguments.indexOf (option, false, i + 1))
    {
        // An option at the very end gives an empty string here, which has no "=" and is refused
        // below.
        const auto given = arguments[i + 1];
        const auto key = given.upToFirstOccurrenceOf ("=", false, false);
        const int known = allowedNames.indexOf (key);
        if (!given.containsChar ('=') || known < 0)
        {
            // Not the text: it may be anything.
            MostrelLog::write (tag, juce::String ("ERROR: ") + option + " takes KEY=TEXT with KEY one of "
                                        + allowedNames.joinIntoString (", ") + "; an option was left out");
            continue;
        }
        // Index known fits both lists because allowedNames was filled in the order of allowed.
        // Only the first "=" separates, so KEY=a=b stores "a=b"; a repeated key keeps its last
        // text.
        settings.setValue (allowed[(size_t) known], given.fromFirstOccurrenceOf ("=", false, false));
        taken.addIfNotAlreadyThere (key);
        MostrelLog::write (tag, "the setting " + key + " was set from the command line");
    }
    if (!taken.isEmpty() && !settings.saveIfNeeded())
        MostrelLog::write (tag, "ERROR: the settings file could not be written: " + settings.getLastSaveError());
    return taken;
}
