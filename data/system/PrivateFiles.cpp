/*
 * Makes folders and files that belong to the user alone and replaces files in one step. A write
 * first resolves links to the real target, then checks the folder holding it, fills a temporary
 * file beside the target and renames it into place. Folder modes are changed only inside the
 * program's own folders; elsewhere a folder is accepted or refused as it stands. Failures travel
 * up as a juce::Result with a readable reason, except in makeFile and writeAll, which return a
 * bool.
 */
#include "PrivateFiles.h"
#include "MostrelPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    juce::File homeFolder()
    {
        const char* home = std::getenv ("HOME");
        return (home != nullptr && home[0] == '/') ? juce::File (juce::String::fromUTF8 (home))
                                                   : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // With the home at /home/u this holds for /home/u, /home and /, but not for /home/u/notes.
    bool isHomeOrAbove (const juce::File& folder)
    {
        const auto home = homeFolder();
        return folder == home || home.isAChildOf (folder);
    }

    // The folders the program makes for itself; the user keeps nothing else there.
    bool isProgramFolder (const juce::File& folder)
    {
        for (const auto& own :
             {MostrelPaths::configFolder(), MostrelPaths::commonFolder(), MostrelPaths::cacheFolder()})
            if (folder == own || folder.isAChildOf (own))
                return true;
        return false;
    }

    /** Whether the group is the user's own private group: the user's primary
        group, named as the user, with no other member. A desktop user's mkdir
        under umask 002 makes folders of that group writable. */
    bool isOwnPrivateGroup (gid_t gid)
    {
        const auto size = [] (int name)
        {
            // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
            const auto n = ::sysconf (name);
            return n > 0 ? (size_t) n : (size_t) 16384;
        };
        std::vector<char> userBuffer (size (_SC_GETPW_R_SIZE_MAX)), groupBuffer (size (_SC_GETGR_R_SIZE_MAX));
        struct passwd user = {};
        struct passwd* foundUser = nullptr;
        // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves the
        // result null, so both are tested. The group lookup below works the same way.
        if (::getpwuid_r (::geteuid(), &user, userBuffer.data(), userBuffer.size(), &foundUser) != 0
            || foundUser == nullptr || user.pw_gid != gid)
            return false;
        struct group group = {};
        struct group* foundGroup = nullptr;
        if (::getgrgid_r (gid, &group, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0
            || foundGroup == nullptr || std::strcmp (group.gr_name, user.pw_name) != 0)
            return false;
        for (auto** member = group.gr_mem; member != nullptr && *member != nullptr; ++member)
            if (std::strcmp (*member, user.pw_name) != 0)
                return false;
        return true;
    }

    juce::String describe (int error)
    {
        return juce::String (std::strerror (error));
    }

    // The conditions under which a folder is refused whatever its use. Group write is left out on
    // purpose: makeFolder can remove that bit from a program folder, while checkFolder judges it
    // for the others.
    juce::Result refuseFolder (const juce::String& path, const struct stat& info)
    {
        if (!S_ISDIR (info.st_mode))
            return juce::Result::fail (path + " is not a folder");
        if (info.st_uid != ::geteuid())
            return juce::Result::fail (path + " belongs to another user; no private file is kept there");
        if (isHomeOrAbove (juce::File (path)))
            return juce::Result::fail (path
                                       + " is the home folder or one above it; its mode is left as it"
                                         " is and no private file is kept there");
        // The sticky bit alone is enough to refuse, as it marks a shared folder; mode 01777 fails
        // on both bits.
        if ((info.st_mode & (S_IWOTH | S_ISVTX)) != 0)
            return juce::Result::fail (path
                                       + " is a folder others can write to; its mode is left as it"
                                         " is and no private file is kept there");
        return juce::Result::ok();
    }

    // The program resolves links itself, so the kernel's guard on links in
    // shared folders does not apply: a link is followed only when no one else
    // could have put it there or changed it.
    juce::Result refuseLink (const juce::String& path, const struct stat& link)
    {
        if (link.st_uid != ::geteuid())
            return juce::Result::fail (path + " is a symbolic link of another user; it is not followed");
        const auto folder = juce::File (path).getParentDirectory().getFullPathName();
        struct stat info = {};
        // Stricter than checkFolder: group write is refused even for the user's private group, so
        // a link in a folder of mode 0775 is not followed.
        if (::stat (folder.toRawUTF8(), &info) != 0 || info.st_uid != ::geteuid()
            || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return juce::Result::fail (path + " is a symbolic link in a folder others can write to (" + folder
                                       + "); it is not followed");
        return juce::Result::ok();
    }
    /** The folder with every link on its way followed, each only where no
        one but the user or the system could have put it there or changed it
        (a link one folder above a file may lead its write anywhere, as one
        at the file itself may). A folder not there yet ends the walk. */
    juce::Result resolveFolders (const juce::File& folder, juce::File& resolved)
    {
        // Takes the path apart and rebuilds it name by name from the root. For /home/u/data/x with
        // data linking to /mnt/d, the walk reaches data, replaces the list with mnt, d, x and
        // starts over, ending at /mnt/d/x.
        auto parts = juce::StringArray::fromTokens (folder.getFullPathName(), "/", "");
        parts.removeEmptyStrings();
        auto current = juce::File ("/");
        int links = 0;
        for (int i = 0; i < parts.size(); ++i)
        {
            const auto next = current.getChildFile (parts[i]);
            const auto path = next.getFullPathName();
            struct stat info = {};
            // Any lstat failure, not just a missing name, lets the name through unchanged; a later
            // lstat or stat by the caller then meets the same problem and reports it.
            if (::lstat (path.toRawUTF8(), &info) != 0 || !S_ISLNK (info.st_mode))
            {
                current = next;
                continue;
            }
            // Counts across restarts, so two links that name each other end here instead of
            // looping forever.
            if (++links > 40)
                return juce::Result::fail (path + ": too many symbolic links");
            struct stat above = {};
            // Root is accepted as owner beside the user, both for the link and for the folder
            // holding it, so links set up by the system still work. refuseLink accepts the user
            // only.
            const bool trusted = (info.st_uid == ::geteuid() || info.st_uid == 0)
                                 && ::stat (current.getFullPathName().toRawUTF8(), &above) == 0
                                 && (above.st_uid == ::geteuid() || above.st_uid == 0)
                                 && (above.st_mode & (S_IWGRP | S_IWOTH)) == 0;
            if (!trusted)
                return juce::Result::fail (path
                                           + " is a symbolic link that another user could have put there or "
                                             "changed; it is not followed");
            char named[4096];
            const auto length = ::readlink (path.toRawUTF8(), named, sizeof (named) - 1);
            if (length < 0)
                return juce::Result::fail (path + ": " + describe (errno));
            // The walk starts again on the link's target, whose own folders may be links.
            auto rest = juce::StringArray::fromTokens (
                current.getChildFile (juce::String::fromUTF8 (named, (int) length)).getFullPathName(), "/", "");
            rest.removeEmptyStrings();
            for (int j = i + 1; j < parts.size(); ++j)
                rest.add (parts[j]);
            parts = rest;
            current = juce::File ("/");
            // The loop's increment brings this to 0, the first name of the new list.
            i = -1;
        }
        resolved = current;
        return juce::Result::ok();
    }
} // namespace

// Makes the folder and its missing parents, or brings an existing one into an acceptable state.
// What happens to an existing folder depends on whose it is: one of the program's is narrowed to
// 0700, any other is only checked.
juce::Result PrivateFiles::makeFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info = {};

    // A folder given as a link is used as the folder it names stands, if at
    // all: a mode is never changed through a link.
    if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode))
    {
        if (const auto refused = refuseLink (path, info); refused.failed())
            return refused;
        return checkFolder (folder);
    }

    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        if (errno != ENOENT)
            return juce::Result::fail (path + ": " + describe (errno));

        const auto parent = folder.getParentDirectory();
        // The root is its own parent, which ends the recursion. A parent that exists already is
        // neither checked nor changed here.
        if (parent != folder && !parent.isDirectory())
            if (const auto made = makeFolder (parent); made.failed())
                return made;

        if (::mkdir (path.toRawUTF8(), 0700) == 0)
            return juce::Result::ok();
        // EEXIST means that something appeared between the stat and the mkdir, perhaps from
        // another instance; it is then examined below like any folder found in place.
        if (errno != EEXIST)
            return juce::Result::fail ("cannot make " + path + ": " + describe (errno));
        if (::stat (path.toRawUTF8(), &info) != 0)
            return juce::Result::fail (path + ": " + describe (errno));
    }

    if (const auto refused = refuseFolder (path, info); refused.failed())
        return refused;

    if (!isProgramFolder (folder))
        return checkFolder (folder);

    // The mask covers the set-id and sticky bits as well, so 0755 and 02700 both count as
    // different from 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod (path.toRawUTF8(), 0700) != 0)
        return juce::Result::fail ("cannot make " + path + " private: " + describe (errno));

    return juce::Result::ok();
}

// Judges a folder without changing it. The stat follows a final link, so the answer concerns the
// folder the link names.
juce::Result PrivateFiles::checkFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info = {};
    if (::stat (path.toRawUTF8(), &info) != 0)
        return juce::Result::fail (path + ": " + describe (errno));

    if (const auto refused = refuseFolder (path, info); refused.failed())
        return refused;

    // Mode 0755 passes; 0775 passes only when the group is the user's private one.
    if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !isOwnPrivateGroup (info.st_gid)))
        return juce::Result::fail (path + " is a folder others can write to; no private file is kept there");

    return juce::Result::ok();
}

// Ensures that a regular file of mode 0600 stands at the path. There is no O_TRUNC, so the content
// of an existing file stays, while a mode such as 0644 is narrowed. A link as the last name makes
// the open fail.
bool PrivateFiles::makeFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    // Non-blocking, so a FIFO standing there does not hold the caller; only a
    // regular file has its mode changed (a device's mode is the system's).
    const int fd =
        ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat info = {};
    const bool narrowed = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && ::fchmod (fd, S_IRUSR | S_IWUSR) == 0;
    ::close (fd);
    return narrowed;
}

namespace
{
    // Reads errno, so it must be called before anything else that may set it. The write path below
    // therefore builds its message before it removes the temporary file.
    juce::Result failure (const juce::String& what)
    {
        return juce::Result::fail (what + ": " + juce::String (std::strerror (errno)));
    }
} // namespace

bool PrivateFiles::writeAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    // One write may take only part of the data: if 4 of 10 bytes go out, the next round starts 4
    // further on with 6 left. A signal just repeats the call, and a result of 0 counts as failure
    // so the loop cannot spin.
    while (size > 0)
    {
        const auto n = ::write (fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= (size_t) n;
    }
    return true;
}

// Finds the file a write will really land on. Each round resolves the folders first and then looks
// at the last name; if that is a link, its target becomes the new path and the round repeats,
// because the target's folders may hold links too.
juce::Result PrivateFiles::resolveTarget (const juce::File& file, juce::File& target)
{
    auto current = file;
    for (int links = 0;; ++links)
    {
        juce::File folder;
        if (const auto walked = resolveFolders (current.getParentDirectory(), folder); walked.failed())
            return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + walked.getErrorMessage());
        current = folder.getChildFile (current.getFileName());

        const auto path = current.getFullPathName();
        struct stat info = {};
        if (::lstat (path.toRawUTF8(), &info) != 0)
        {
            // A missing name is a valid answer, as the file is about to be made. A link to a file
            // not there yet therefore leads to that file being created at the link's target.
            if (errno != ENOENT)
                return failure ("cannot write " + path);
            break;
        }
        if (S_ISREG (info.st_mode))
            break;
        if (!S_ISLNK (info.st_mode))
            return juce::Result::fail ("cannot write " + path + ": it is not a file (a folder, device or FIFO),"
                                       + " and it is left as it is");
        if (links >= 40)
            return juce::Result::fail ("cannot write " + path + ": too many symbolic links");
        if (const auto refused = refuseLink (path, info); refused.failed())
            return juce::Result::fail ("cannot write " + path + ": " + refused.getErrorMessage());

        char named[4096];
        const auto length = ::readlink (path.toRawUTF8(), named, sizeof (named) - 1);
        if (length < 0)
            return failure ("cannot write " + path);
        named[length] = 0;
        current = current.getParentDirectory().getChildFile (juce::String::fromUTF8 (named, (int) length));
    }

    target = current;
    return juce::Result::ok();
}

// Replaces the content as a whole: a reader finds the old file or the new one, never a
// half-written mix. Links are resolved beforehand because rename would replace a link itself and
// leave the file it names untouched.
juce::Result PrivateFiles::writeFile (const juce::File& requested, const void* data, size_t size)
{
    juce::File file;
    if (const auto resolved = resolveTarget (requested, file); resolved.failed())
        return resolved;
    if (const auto folder = checkFolder (file.getParentDirectory()); folder.failed())
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + folder.getErrorMessage());

    const auto path = file.getFullPathName();
    // Beside the file, so the rename never crosses file systems; mkostemp makes
    // it new with mode 0600, so it is never open to others, whatever the umask.
    auto pattern = file.getSiblingFile ("." + file.getFileName() + ".XXXXXX").getFullPathName().toStdString();
    // mkostemp writes the chosen name over the X's in place, so from here on pattern holds the
    // real name that the unlink and rename calls need.
    const int fd = ::mkostemp (pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failure ("cannot make a file beside " + path);

    struct stat info = {};
    // The chain stops at the first failing step, which leaves its errno for the message. The fsync
    // comes before the rename so that the final name does not reach the disk ahead of the data it
    // stands for.
    auto written = ::fstat (fd, &info) == 0 && ((info.st_mode & 07777) == 0600 || ::fchmod (fd, 0600) == 0)
                           && writeAll (fd, data, size) && ::fsync (fd) == 0
                       ? juce::Result::ok()
                       : failure ("cannot write " + path);
    // Closing can still report a write error, but it must not replace an earlier reason.
    if (::close (fd) != 0 && written.wasOk())
        written = failure ("cannot write " + path);
    if (written.failed())
    {
        ::unlink (pattern.c_str());
        return written;
    }

    // If this fails the previous file is still in place, and only the temporary one is removed.
    if (::rename (pattern.c_str(), path.toRawUTF8()) != 0)
    {
        const auto renamed = failure ("cannot replace " + path);
        ::unlink (pattern.c_str());
        return renamed;
    }

    // The new name on the disk too, before the caller takes the file as written.
    const int folder =
        ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The content is already in place by now, so a folder that cannot be opened or synced does not
    // turn the write into a failure.
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return juce::Result::ok();
}

juce::Result PrivateFiles::writeFile (const juce::File& file, const juce::String& text)
{
    // The byte count leaves out the terminating zero, so an empty text gives a file of length 0.
    return writeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
