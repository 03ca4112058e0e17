#pragma once

#include "data/settings/SettingsStore.h"

/**
    Points HOME and the XDG folders at a fresh temporary folder and installs a
    fresh program-wide settings store there, with `resourcespath` set to the
    project's resources folder. Everything is put back and removed at the end.
*/
class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();

    const juce::File& getHome() const noexcept { return home; }
    SettingsStore& getStore() const;

    /** Closes the program-wide store (saving it) and opens it again from its file. */
    SettingsStore& reopen();

    /** The settings file's text as stored. */
    juce::String readFileText() const;

private:
    juce::File home;
    std::map<std::string, std::optional<std::string>> savedEnvironment;
};
