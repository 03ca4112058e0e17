#pragma once

#include "data/settings/SettingsStore.h"

/**
    The command-line option "--company-setting KEY=TEXT", given any number of
    times: it sets one of the old program's company settings that the schema
    upgrade from version 7 makes the company's partner row from, before
    start-up looks at the database. So a setting that stops the upgrade (one
    that does not fit the database) can be mended although the program,
    whose pages no longer hold these settings, does not open.

    Only the keys of that list (data/upgrades companySettingKeys) are taken;
    another key, or an option without "=", changes nothing and is logged.
    Message thread, at start-up.
*/
class CompanySettingOption
{
public:
    static constexpr const char* option = "--company-setting";

    /** Takes every such option of the arguments into the settings and saves
        them; returns the keys it set. */
    static juce::StringArray apply (const juce::StringArray& arguments, SettingsStore& settings);
};
