#pragma once

#include "data/settings/SettingsStore.h"

#include <utility>
#include <vector>

/**
    The defaults that start-up writes for every program setting that is missing.
    A key that is present keeps its value, even an empty one. Called on the
    message thread during start-up.
*/
class SettingsDefaults
{
public:
    /** Writes the missing defaults in their fixed order. Folders are built from
        the common folder (the resources folder names no default at present). */
    static void writeMissing (SettingsStore& store, const juce::File& commonFolder, const juce::File& resourcesFolder);

    using Defaults = std::vector<std::pair<SettingKey, juce::String>>;

    /** The keys in the order they are written, with their default texts. */
    static Defaults defaultsFor (const juce::File& commonFolder, const juce::File& resourcesFolder);

    /** The fiscal-verification service's address. */
    static constexpr const char* defaultFursUrl = "https://blagajne.fu.gov.si:9003/v1/cash_registers";

    /** The public business register's web site. */
    static constexpr const char* defaultAjpesUrl = "https://www.ajpes.si";
};
