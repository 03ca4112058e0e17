/*
 * Chooses the folder for previews anew on each call of get(), from the setting or else from the
 * cache directory of the user. Only the default folder passes through makePrivate().
 */
#include "PreviewFolder.h"

#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"
#include "data/settings/SettingsStore.h"
#include "print/PrintSettingKeys.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

juce::File PreviewFolder::getDefault()
{
    const auto cache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    // An unset or relative variable is ignored, so the result never depends on the working
    // directory.
    const auto base = juce::File::isAbsolutePath (cache)
                          ? juce::File (cache)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return base.getChildFile ("Mostrel").getChildFile ("previews");
}

juce::File PreviewFolder::get()
{
    const auto configured = SettingsStore::current().getValue (PrintSettingKeys::tempfolder).trim();
    // A setting that spells out the default path compares equal below and is made private too.
    const auto folder = juce::File::isAbsolutePath (configured) ? juce::File (configured) : getDefault();

    // A folder that others could read or replace is not written into.
    if (folder == getDefault())
        if (const auto made = makePrivate (folder); made.failed())
        {
            // The reason goes to the log, as the caller sees only an empty File.
            MostrelLog::write ("PreviewFolder::get", "ERROR: " + made.getErrorMessage());
            return {};
        }

    return folder;
}

juce::Result PreviewFolder::makePrivate (const juce::File& folder)
{
    // Someone who planted a link here would read every preview written into
    // what it points at.
    const auto path = folder.getFullPathName();
    struct stat info = {};
    // lstat() examines the link itself. A missing path makes it fail and goes on to makeFolder().
    if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode))
        return juce::Result::fail (path + " is not a folder");

    return PrivateFiles::makeFolder (folder);
}
