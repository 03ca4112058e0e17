/*
 * Opens a pseudo-terminal pair, registers the slave's path in the settings as the receipt port and
 * collects from the master what is written to the slave. A failed step in the constructor leaves a
 * descriptor at -1, which isOpen reports and the destructor skips.
 */
#include "PseudoTerminal.h"

#include "print/PrintSettingKeys.h"

#include "data/settings/SettingsStore.h"
#include "print/ComPort.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    master = ::posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);

    // The slave can be opened only once it has been granted and unlocked.
    if (master < 0 || ::grantpt (master) != 0 || ::unlockpt (master) != 0)
        return;

    if (const char* name = ::ptsname (master))
        slavePath = name;

    slave = ::open (slavePath.toRawUTF8(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave >= 0)
        ::close (slave);

    if (master >= 0)
        ::close (master);
}

int PseudoTerminal::installAsPrinterPort() const
{
    SettingsStore::current().setValue (PrintSettingKeys::posprinterdevice, slavePath);
    const int number = ComPort::findPorts().indexOf (slavePath);
    SettingsStore::current().setValue (PrintSettingKeys::receiptPort, number);
    return number;
}

std::string PseudoTerminal::readAll (int quietMs, size_t maxBytes) const
{
    std::string received;
    char chunk[4096];

    while (received.size() < maxBytes)
    {
        pollfd waitFor = {master, POLLIN, 0};

        // The quiet time starts anew for each chunk, so slow but steady output is not cut off.
        if (::poll (&waitFor, 1, quietMs) <= 0 || (waitFor.revents & POLLIN) == 0)
            break;

        const auto n = ::read (master, chunk, sizeof (chunk));

        if (n <= 0)
            break;

        received.append (chunk, (size_t) n);
    }

    return received;
}

void PseudoTerminal::stopOutput (bool stop) const
{
    ::tcflow (slave, stop ? TCOOFF : TCOON);
}
