/*
 * Keeps one starting folder per purpose in the user settings. What remember stores as a full path,
 * startFor reads back under the same key and tests again, since the folder may be gone by then.
 */
#include "ChooserFolder.h"

#include "data/settings/SettingsStore.h"

namespace
{
    SettingKey keyFor (const juce::String& purpose)
    {
        return SettingKey::composed ("chooser_folder", purpose);
    }
} // namespace

juce::File ChooserFolder::startFor (const juce::String& purpose)
{
    const auto stored = SettingsStore::current().getValue (keyFor (purpose));
    // An unset purpose gives no absolute path and so ends at the home folder.
    if (juce::File::isAbsolutePath (stored))
        if (const juce::File folder (stored); folder.isDirectory())
            return folder;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void ChooserFolder::remember (const juce::String& purpose, const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    // A file yet to be written is no directory, so its parent is kept.
    const auto folder = chosen.isDirectory() ? chosen : chosen.getParentDirectory();
    SettingsStore::current().setValue (keyFor (purpose), folder.getFullPathName());
}
