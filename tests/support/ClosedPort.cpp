/*
 * Reserves a loopback port by binding a socket to it without calling listen(), then builds
 * addresses that point there.
 */
#include "ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ClosedPort::ClosedPort()
{
    handle = ::socket (AF_INET, SOCK_STREAM, 0);
    // The zeroed port number makes bind() pick a free port, which getsockname() then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    if (handle >= 0 && ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
        && ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        port = ntohs (address.sin_port);
    jassert (port > 0);
}

ClosedPort::~ClosedPort()
{
    if (handle >= 0)
        ::close (handle);
}

juce::String ClosedPort::url (const juce::String& path, const juce::String& scheme) const
{
    return scheme + "://127.0.0.1:" + juce::String (port) + path;
}
