/*
 * Points HOME at a fresh temporary folder and installs a SettingsStore on the settings file that
 * MostrelPaths then names. The old environment is saved before the first change, and the path is
 * asked for only after HOME is set. The destructor removes the store, restores the variables and
 * deletes the folder. Environment and installed store belong to the whole process, so two
 * sandboxes must not overlap.
 */
#include "SettingsSandbox.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelPaths.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace
{
    const char* const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

SettingsSandbox::SettingsSandbox()
{
    // mkdtemp makes the folder atomically: test processes run side by side and must
    // never share a HOME (and with it a settings key).
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("mostrel-home-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a private HOME for the test");
    home = juce::File (juce::String (pattern));

    for (auto* v : variables)
    {
        const char* old = std::getenv (v);
        // Copied because a later setenv may invalidate the pointer from getenv. An empty optional
        // means the variable was unset, which the destructor restores differently from one set to
        // an empty text.
        savedEnvironment[v] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
    }
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DATA_HOME");
    ::unsetenv ("XDG_CACHE_HOME");

    SettingsStore::install (std::make_unique<SettingsStore> (MostrelPaths::settingsFile()));
    getStore().setValue (DataSettingKeys::resourcespath, MOSTREL_RESOURCES_DIR);
    getStore().setValue (DataSettingKeys::folderNw, MostrelPaths::separator());
}

SettingsSandbox::~SettingsSandbox()
{
    SettingsStore::install (nullptr);
    for (auto& [name, value] : savedEnvironment)
    {
        if (value)
            ::setenv (name.c_str(), value->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }
    home.deleteRecursively();
}

SettingsStore& SettingsSandbox::getStore() const
{
    return SettingsStore::current();
}

SettingsStore& SettingsSandbox::reopen()
{
    // Removed in a call of its own, because the argument of the next install() is built before
    // that call runs and would otherwise coexist with the old store.
    SettingsStore::install (nullptr);
    SettingsStore::install (std::make_unique<SettingsStore> (MostrelPaths::settingsFile()));
    return getStore();
}

juce::String SettingsSandbox::readFileText() const
{
    return MostrelPaths::settingsFile().loadFileAsString();
}
