/*
 * An exclusive lock on a file decides which process is the running program, and a Unix socket
 * beside it carries the command lines of later starts to that process. claim() takes the lock and
 * binds the socket, and startListening() hands the socket to a thread. In a later process claim()
 * returns false, and tellRunningInstance() connects, writes its text and closes. The text has no
 * length or terminator: the closed connection marks its end. The thread only borrows the
 * descriptor, which the outer object owns and closes.
 */
#include "SingleInstance.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    constexpr int maxMessageBytes = 64 * 1024;

    // sun_path is a fixed array, 108 bytes on Linux: a path of 107 bytes fits with its terminating
    // zero, one of 108 is refused.
    bool fillAddress (sockaddr_un& address, const juce::File& socketFile)
    {
        address = {};
        address.sun_family = AF_UNIX;
        const auto path = socketFile.getFullPathName().toStdString();
        if (path.size() >= sizeof (address.sun_path))
            return false;
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }
} // namespace

//==============================================================================
class SingleInstance::Listener : public juce::Thread
{
public:
    Listener (int fd, std::function<void (const juce::String&)> callback)
        : juce::Thread ("single instance"), socketFd (fd), onAnotherStart (std::move (callback))
    {
    }

    ~Listener() override { stopThread (2000); }

    void run() override
    {
        while (!threadShouldExit())
        {
            pollfd p{socketFd, POLLIN, 0};
            // A timeout and an error both lead back to the exit test. Without the 100 ms limit an
            // idle thread would not notice a request to stop.
            if (::poll (&p, 1, 100) <= 0)
                continue;

            const int client = ::accept4 (socketFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;

            juce::MemoryBlock received;
            char buffer[4096];
            for (;;)
            {
                pollfd c{client, POLLIN, 0};
                // A client that connects and stays silent holds the thread for 1 second at most;
                // whatever came before that is still delivered.
                if (::poll (&c, 1, 1000) <= 0)
                    break;
                const auto n = ::read (client, buffer, sizeof (buffer));
                if (n <= 0)
                    break;
                received.append (buffer, (size_t) n);
                // The test follows the append, so the block can reach 65536 + 4096 = 69632 bytes
                // before reading stops.
                if (received.getSize() > (size_t) maxMessageBytes)
                    break;
            }
            ::close (client);

            const auto commandLine =
                juce::String::fromUTF8 ((const char*) received.getData(), (int) received.getSize());
            // The message thread may run the lambda after this Listener is gone, so it carries its
            // own copy of the callback and does not touch the member.
            auto callback = onAnotherStart;
            juce::MessageManager::callAsync ([callback, commandLine] { callback (commandLine); });
        }
    }

private:
    int socketFd;
    std::function<void (const juce::String&)> onAnotherStart;
};

//==============================================================================
SingleInstance::SingleInstance (const juce::File& f) : folder (f) {}

SingleInstance::~SingleInstance()
{
    // The thread polls and accepts on socketFd, so it has to end before the descriptor is closed.
    listener.reset();
    if (socketFd >= 0)
    {
        ::close (socketFd);
        // Removed while the lock is still held: once it is released, another start could already
        // have bound its own socket at this path.
        getSocketFile().deleteFile();
    }
    if (lockFd >= 0)
        ::close (lockFd);
}

bool SingleInstance::claim()
{
    folder.createDirectory();
    lockFd = ::open (getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return true; // a folder we cannot write: better one program too many than none

    // LOCK_NB returns at once instead of waiting for the running program to end.
    if (::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (lockFd);
        lockFd = -1;
        return false;
    }

    // A socket file left by a crashed run is stale now that we hold the lock.
    sockaddr_un address;
    if (fillAddress (address, getSocketFile()))
    {
        getSocketFile().deleteFile();
        socketFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socketFd >= 0
            && (::bind (socketFd, (const sockaddr*) &address, sizeof (address)) != 0 || ::listen (socketFd, 8) != 0))
        {
            ::close (socketFd);
            socketFd = -1;
        }
        if (socketFd >= 0)
            ::chmod (address.sun_path, 0600);
    }
    // The lock alone decides. When no socket could be made the claim still stands, socketFd is -1
    // and startListening() does nothing.
    return true;
}

bool SingleInstance::tellRunningInstance (const juce::String& commandLine)
{
    sockaddr_un address;
    if (!fillAddress (address, getSocketFile()))
        return false;

    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    bool told = false;
    if (::connect (fd, (const sockaddr*) &address, sizeof (address)) == 0)
    {
        const auto text = commandLine.toStdString();
        // An empty command line needs no write, because the connection alone makes the listener
        // call back with an empty text. A partial write counts as not told.
        told = text.empty() || ::write (fd, text.data(), text.size()) == (ssize_t) text.size();
    }
    ::close (fd);
    return told;
}

void SingleInstance::startListening (std::function<void (const juce::String&)> onAnotherStart)
{
    if (socketFd < 0 || listener != nullptr)
        return;
    listener = std::make_unique<Listener> (socketFd, std::move (onAnotherStart));
    listener->startThread();
}
