/*
 * Records file modes in a folder with inotify on a background thread. run() sleeps in poll() on
 * the inotify descriptor and a pipe, readEvents() looks up each reported file and adds to the list
 * under the lock, and finish() writes to the pipe to end the thread and then hands the list over.
 */
#include "FileModeWatcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

FileModeWatcher::FileModeWatcher (const juce::File& f) : folder (f)
{
    notify = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    folderFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The chain stops at its first failure; descriptors not opened stay -1, which the destructor
    // skips, and no thread starts.
    const bool watching = notify >= 0 && folderFd >= 0 && ::pipe2 (wake, O_CLOEXEC | O_NONBLOCK) == 0
                          && ::inotify_add_watch (notify, folder.getFullPathName().toRawUTF8(),
                                                  IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB)
                                 >= 0;
    EXPECT_TRUE (watching) << "cannot watch " << folder.getFullPathName();
    if (watching)
        thread = std::thread ([this] { run(); });
}

FileModeWatcher::~FileModeWatcher()
{
    finish();
    for (int fd : {notify, folderFd, wake[0], wake[1]})
        if (fd >= 0)
            ::close (fd);
}

void FileModeWatcher::run()
{
    for (;;)
    {
        pollfd fds[2] = {{notify, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll (fds, 2, -1) < 0)
            continue;
        // Reading comes before the stop check, so events already queued when finish() is called
        // are still recorded.
        readEvents();
        if ((fds[1].revents & POLLIN) != 0)
            return;
    }
}

void FileModeWatcher::readEvents()
{
    alignas (inotify_event) char buffer[16 * 1024];
    for (;;)
    {
        const auto length = ::read (notify, buffer, sizeof (buffer));
        if (length <= 0)
            return;
        for (char* p = buffer; p < buffer + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (p);
            p += sizeof (inotify_event) + event->len;
            // Without a name there is no file to look up, as when the folder's own attributes
            // change.
            if (event->len == 0)
                continue;

            struct stat info = {};
            if (::fstatat (folderFd, event->name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG (info.st_mode))
                continue;
            std::lock_guard<std::mutex> guard (lock);
            sights.push_back ({juce::String::fromUTF8 (event->name), (int) (info.st_mode & 07777)});
        }
    }
}

std::vector<FileModeWatcher::Sight> FileModeWatcher::finish()
{
    // A second call, such as the destructor's after a test's own, finds the thread joined and only
    // copies the list.
    if (thread.joinable())
    {
        const char stop = 1;
        EXPECT_EQ (::write (wake[1], &stop, 1), 1);
        thread.join();
    }
    std::lock_guard<std::mutex> guard (lock);
    return sights;
}

juce::String FileModeWatcher::notPrivate (const std::vector<Sight>& sights)
{
    juce::StringArray lines;
    for (const auto& s : sights)
        if (s.mode != 0600)
            lines.add (s.name + " " + juce::String::formatted ("%o", s.mode));
    return lines.joinIntoString (", ");
}
