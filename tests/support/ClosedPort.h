#pragma once

#include <juce_core/juce_core.h>

/**
    A port on 127.0.0.1 that refuses every connection for the object's lifetime.

    The port stays bound without listening: a port merely found free and given
    back could be taken by any other program of a parallel run before the test
    connects to it.
*/
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();

    int getPort() const noexcept { return port; }

    /** "<scheme>://127.0.0.1:<port>" followed by the path. */
    juce::String url (const juce::String& path = "/", const juce::String& scheme = "http") const;

private:
    int handle = -1;
    int port = 0;

    JUCE_DECLARE_NON_COPYABLE (ClosedPort)
};
