#include "PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

juce::Result PrivateFiles::makeFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info = {};

    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        if (errno != ENOENT)
            return juce::Result::fail (path + ": " + juce::String (std::strerror (errno)));

        const auto parent = folder.getParentDirectory();
        if (parent != folder && !parent.isDirectory())
            if (const auto made = makeFolder (parent); made.failed())
                return made;

        if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            return juce::Result::fail ("cannot make " + path + ": " + juce::String (std::strerror (errno)));

        if (::stat (path.toRawUTF8(), &info) != 0)
            return juce::Result::fail (path + ": " + juce::String (std::strerror (errno)));
    }

    if (!S_ISDIR (info.st_mode))
        return juce::Result::fail (path + " is not a folder");

    if (info.st_uid != ::geteuid())
        return juce::Result::fail (path + " belongs to another user");

    if ((info.st_mode & 07777) != 0700 && ::chmod (path.toRawUTF8(), 0700) != 0)
        return juce::Result::fail ("cannot make " + path + " private: " + juce::String (std::strerror (errno)));

    return juce::Result::ok();
}

bool PrivateFiles::makeFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool narrowed = ::fchmod (fd, S_IRUSR | S_IWUSR) == 0;
    ::close (fd);
    return narrowed;
}
