/*
 * Finds serial devices, opens one as a raw non-blocking descriptor and pushes bytes into it with a
 * poll-based time-out. A port goes through open, then writes, then close, and fd is 0 or more just
 * while it is open. The free functions at the end drive one shared port and address devices by
 * their position in the list from findPorts. That list is built afresh on each call, so a number
 * holds only while the devices and the setting stay the same.
 */
#include "ComPort.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "print/PrintSettingKeys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{
    const SettingKey& deviceSettingKey = PrintSettingKeys::posprinterdevice;

    // Describes the current errno, so it must be asked before another system call, such as
    // ::close, can overwrite it.
    juce::String errorText()
    {
        return juce::String (std::strerror (errno));
    }

    // The kernel makes ttyS0 ... ttyS31 whether or not a UART answers there;
    // serial core says "type 0" for the empty ones. Without sysfs, keep them.
    bool hasUart (const juce::String& name)
    {
        const juce::File type ("/sys/class/tty/" + name + "/type");

        if (!type.existsAsFile())
            return true;

        return type.loadFileAsString().trim() != "0";
    }

    juce::StringArray devicesOfKind (const juce::String& prefix)
    {
        // Pairs sort by number first, so ttyUSB2 comes before ttyUSB10; sorting the paths as text
        // would reverse them.
        std::vector<std::pair<int, juce::String>> found;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/dev"), false, prefix + "*",
                                                                juce::File::findFiles | juce::File::ignoreHiddenFiles))
        {
            const auto name = entry.getFile().getFileName();
            const auto number = name.substring (prefix.length());

            // Only the prefix followed by digits counts: ttyS0 passes, while ttySAC0 also matches
            // "ttyS*" but leaves "AC0" and is skipped.
            if (number.isEmpty() || !number.containsOnly ("0123456789"))
                continue;

            if (prefix == "ttyS" && !hasUart (name))
                continue;

            found.emplace_back (number.getIntValue(), "/dev/" + name);
        }

        std::sort (found.begin(), found.end());

        juce::StringArray paths;

        for (const auto& f : found)
            paths.add (f.second);

        return paths;
    }

    constexpr speed_t lineSpeed = B9600;

    bool setRawLine (int fd)
    {
        termios line{};

        if (::tcgetattr (fd, &line) != 0)
            return false;

        ::cfmakeraw (&line);
        // cfmakeraw does not touch the stop bits, hardware flow control, IXOFF or IXANY, so a
        // previous user's settings would otherwise remain. CLOCAL makes the driver ignore the
        // modem control lines.
        line.c_cflag &= (tcflag_t) ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        line.c_cflag |= CS8 | CLOCAL | CREAD;
        line.c_iflag &= (tcflag_t) ~(IXON | IXOFF | IXANY);
        line.c_cc[VMIN] = 0;
        line.c_cc[VTIME] = 0;
        ::cfsetispeed (&line, lineSpeed);
        ::cfsetospeed (&line, lineSpeed);

        return ::tcsetattr (fd, TCSANOW, &line) == 0;
    }
} // namespace

ComPort::~ComPort()
{
    close();
}

juce::StringArray ComPort::findPorts()
{
    juce::StringArray ports;

    for (const auto* kind : {"ttyS", "ttyUSB", "ttyACM"})
        ports.addArray (devicesOfKind (kind));

    const auto configured = SettingsStore::current().getValue (deviceSettingKey).trim();

    if (configured.isNotEmpty() && !ports.contains (configured))
        ports.add (configured);

    return ports;
}

bool ComPort::open (const juce::String& devicePath)
{
    // The old port is drained and closed before the new one is tried, so after a failure no port
    // is open.
    close();

    // Non-blocking, so that neither opening (no carrier) nor writing (printer
    // stalled) can hold the caller longer than the time-out.
    const int handle = ::open (devicePath.toRawUTF8(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);

    if (handle < 0)
    {
        MostrelLog::write ("ComPort::open", "ERROR: cannot open " + devicePath + ": " + errorText());
        return false;
    }

    struct stat info = {};

    // ::open also accepts an ordinary file, and the receipt would then be written into it.
    if (::fstat (handle, &info) != 0 || !S_ISCHR (info.st_mode))
    {
        MostrelLog::write ("ComPort::open", "ERROR: not a character device: " + devicePath);
        ::close (handle);
        return false;
    }

    if (::isatty (handle) && !setRawLine (handle))
    {
        MostrelLog::write ("ComPort::open", "ERROR: cannot set up the line of " + devicePath + ": " + errorText());
        ::close (handle);
        return false;
    }

    // The members change only after every check has passed; the failure paths above close the
    // local handle and leave fd at -1.
    fd = handle;
    path = devicePath;
    return true;
}

int ComPort::write (const void* bytes, int count)
{
    if (fd < 0)
        return -1;

    if (bytes == nullptr || count <= 0)
        return 0;

    const auto* next = static_cast<const char*> (bytes);
    int taken = 0;
    bool failed = false;

    while (taken < count)
    {
        // The port may take fewer bytes than offered. If it takes 400 of 1000, the next round
        // offers the remaining 600 from offset 400.
        const auto n = ::write (fd, next + taken, (size_t) (count - taken));

        if (n > 0)
        {
            taken += (int) n;
            continue;
        }

        if (n < 0 && errno == EINTR)
            continue;

        // A full buffer (EAGAIN) or a result of 0 goes on to the wait below; other errors end the
        // write.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        {
            MostrelLog::write ("ComPort::write", "ERROR: writing to " + path + " failed: " + errorText());
            failed = true;
            break;
        }

        // The port's buffer is full: wait for room, at most the time-out since
        // the last byte it took.
        pollfd waitFor = {fd, POLLOUT, 0};
        int ready;

        do
            ready = ::poll (&waitFor, 1, writeTimeoutMs);
        while (ready < 0 && errno == EINTR);

        if (ready == 0)
        {
            MostrelLog::write ("ComPort::write",
                               "ERROR: " + path + " took no bytes for " + juce::String (writeTimeoutMs) + " ms");
            break;
        }

        if (ready < 0 || (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            MostrelLog::write ("ComPort::write", "ERROR: " + path + " is gone");
            failed = true;
            break;
        }
    }

    if (taken < count)
        MostrelLog::write ("ComPort::write",
                           "port took " + juce::String (taken) + " of " + juce::String (count) + " bytes");

    // -1 is kept for a failure before the first byte. A time-out leaves failed false, so a stalled
    // port that took nothing gives 0, and a failure after 300 bytes gives 300.
    return (failed && taken == 0) ? -1 : taken;
}

void ComPort::waitUntilDrained()
{
    // Only a terminal has an output queue that can be asked about here; for other devices close
    // goes straight on.
    if (!::isatty (fd))
        return;

    // A slow line may need seconds to empty its queue; give up only when it
    // stops moving for the time-out.
    int lastWaiting = -1;
    auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) writeTimeoutMs;

    for (;;)
    {
        int waiting = 0;

        // An error from the query ends the wait as an empty queue does, since progress can no
        // longer be measured.
        if (::ioctl (fd, TIOCOUTQ, &waiting) != 0 || waiting <= 0)
            return;

        const auto now = juce::Time::getMillisecondCounter();

        // Any change in the count moves the deadline on. Since lastWaiting starts at -1, the first
        // pass does so too. With 5000 ms, a queue going 960, 950, 940 keeps being waited for,
        // however long it takes in all.
        if (waiting != lastWaiting)
        {
            lastWaiting = waiting;
            deadline = now + (juce::uint32) writeTimeoutMs;
        }
        else if (now >= deadline)
        {
            // Left in the queue, the bytes would hold close() for half a minute.
            MostrelLog::write ("ComPort::close", "ERROR: " + juce::String (waiting) + " bytes not sent to " + path);
            ::tcflush (fd, TCOFLUSH);
            return;
        }

        juce::Thread::sleep (10);
    }
}

void ComPort::close()
{
    if (fd < 0)
        return;

    // Draining needs the open descriptor, and path for its log line, so both are reset only
    // afterwards.
    waitUntilDrained();
    ::close (fd);
    fd = -1;
    path.clear();
}

ComPort& ComPort::getShared()
{
    static ComPort port;
    return port;
}

int initComPort (int portNumber)
{
    const auto ports = ComPort::findPorts();

    if (!juce::isPositiveAndBelow (portNumber, ports.size()))
    {
        MostrelLog::write ("initComPort", "ERROR: no serial port number " + juce::String (portNumber) + " ("
                                              + juce::String (ports.size()) + " found)");
        return -1;
    }

    return ComPort::getShared().open (ports[portNumber]) ? 0 : -1;
}

int writeToComPort (const void* bytes, int count)
{
    return ComPort::getShared().write (bytes, count);
}

int closeComPort()
{
    ComPort::getShared().close();
    return 0;
}

int getNumComPorts()
{
    return ComPort::findPorts().size();
}

juce::String getComPortName (int index)
{
    // StringArray answers an empty string for an index outside the list, so no range check is
    // needed.
    return ComPort::findPorts()[index];
}
