/*
 * Makes folders and files that only their owner can open, and replaces a file's contents in one
 * step. makeFolder works from the top missing parent down, while writeFile fills a temporary file
 * through writeAll and renames it into place. Errors travel as errno, so each message is built
 * before a later system call can change it.
 */
#include "PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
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
        // Only missing parents are made, so the mode of an existing one is not touched. The
        // comparison ends the recursion at the root, which is its own parent.
        if (parent != folder && !parent.isDirectory())
            if (const auto made = makeFolder (parent); made.failed())
                return made;

        // EEXIST is accepted because another process may have made the path since the first stat;
        // the second stat then lets the checks below judge what is there.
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
    // Without O_TRUNC an existing file keeps its contents; O_NOFOLLOW makes the open fail when the
    // last part of the path is a symbolic link.
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a new file, so an existing one is narrowed here.
    const bool narrowed = ::fchmod (fd, S_IRUSR | S_IWUSR) == 0;
    ::close (fd);
    return narrowed;
}

namespace
{
    juce::Result failure (const juce::String& what)
    {
        return juce::Result::fail (what + ": " + juce::String (std::strerror (errno)));
    }
} // namespace

bool PrivateFiles::writeAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write (fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, or the loop could run forever.
        if (n <= 0)
            return false;
        bytes += n;
        size -= (size_t) n;
    }
    return true;
}

juce::Result PrivateFiles::writeFile (const juce::File& file, const void* data, size_t size)
{
    const auto path = file.getFullPathName();
    // Beside the file, so the rename never crosses file systems; mkostemp makes
    // it new with mode 0600, so it is never open to others, whatever the umask.
    auto pattern = file.getSiblingFile ("." + file.getFileName() + ".XXXXXX").getFullPathName().toStdString();
    // mkostemp writes the chosen name into pattern, which the rename and the unlinks below then
    // use.
    const int fd = ::mkostemp (pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failure ("cannot make a file beside " + path);

    struct stat info = {};
    // The chain stops at its first failure, whose errno goes into the message. The sync comes
    // before the rename, so the final name does not reach the disk ahead of the data.
    auto written = ::fstat (fd, &info) == 0 && ((info.st_mode & 07777) == 0600 || ::fchmod (fd, 0600) == 0)
                           && writeAll (fd, data, size) && ::fsync (fd) == 0
                       ? juce::Result::ok()
                       : failure ("cannot write " + path);
    // close can still report a write error; an earlier failure keeps its own message.
    if (::close (fd) != 0 && written.wasOk())
        written = failure ("cannot write " + path);
    if (written.failed())
    {
        ::unlink (pattern.c_str());
        return written;
    }

    if (::rename (pattern.c_str(), path.toRawUTF8()) != 0)
    {
        // The message is taken before unlink, which may overwrite errno.
        const auto renamed = failure ("cannot replace " + path);
        ::unlink (pattern.c_str());
        return renamed;
    }

    // The new name on the disk too, before the caller takes the file as written.
    const int folder =
        ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so a folder that cannot be opened does not turn the result
    // into a failure.
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return juce::Result::ok();
}

juce::Result PrivateFiles::writeFile (const juce::File& file, const juce::String& text)
{
    return writeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
