#pragma once

#include <juce_core/juce_core.h>

/**
    Asks the database server, with the connection settings as they stand, why
    it refuses a connection, so the connection dialog can show the server's
    own words (a wrong password, an unknown database, no server at the
    address). The data object keeps only its own sentence for a failed
    connection. The password goes to the client library only. Any thread.
*/
class ConnectionProbe
{
public:
    /** The server's or the client library's reason; empty when a connection
        with these settings is accepted. */
    static juce::String serverReason();
};
