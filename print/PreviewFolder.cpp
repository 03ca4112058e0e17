#include "PreviewFolder.h"

#include "data/MostrelLog.h"
#include "data/SettingsStore.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

juce::File PreviewFolder::getDefault()
{
    const auto cache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto base = juce::File::isAbsolutePath (cache)
                          ? juce::File (cache)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return base.getChildFile ("Mostrel").getChildFile ("previews");
}

juce::File PreviewFolder::get()
{
    const auto configured = SettingsStore::current().getValue ("tempfolder").trim();
    const auto folder = juce::File::isAbsolutePath (configured) ? juce::File (configured) : getDefault();

    if (folder == getDefault())
        if (const auto made = makePrivate (folder); made.failed())
            MostrelLog::write ("PreviewFolder::get", "ERROR: " + made.getErrorMessage());

    return folder;
}

juce::Result PreviewFolder::makePrivate (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info = {};

    if (::lstat (path.toRawUTF8(), &info) != 0)
    {
        if (errno != ENOENT)
            return juce::Result::fail (path + ": " + juce::String (std::strerror (errno)));

        if (!folder.getParentDirectory().createDirectory())
            return juce::Result::fail ("cannot make " + folder.getParentDirectory().getFullPathName());

        if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            return juce::Result::fail ("cannot make " + path + ": " + juce::String (std::strerror (errno)));

        if (::lstat (path.toRawUTF8(), &info) != 0)
            return juce::Result::fail (path + ": " + juce::String (std::strerror (errno)));
    }

    // Someone who planted a link or a folder of their own here would read
    // every preview written into it.
    if (S_ISLNK (info.st_mode) || !S_ISDIR (info.st_mode))
        return juce::Result::fail (path + " is not a folder");

    if (info.st_uid != ::geteuid())
        return juce::Result::fail (path + " belongs to another user");

    if ((info.st_mode & 07777) != 0700 && ::chmod (path.toRawUTF8(), 0700) != 0)
        return juce::Result::fail ("cannot make " + path + " private: " + juce::String (std::strerror (errno)));

    return juce::Result::ok();
}
