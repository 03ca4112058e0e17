#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/**
    A local HTTPS server of the test, written in Python on https_peer.py: it
    listens on 127.0.0.1 at a free port, in a temporary folder of its own, and
    records every request it gets (and every TLS handshake it refuses) as one
    JSON object per line. Started by the constructor, stopped by stop() or the
    destructor; the folder goes with the object.
*/
class HttpsPeer
{
public:
    /** Starts `python3 <script> --folder <folder> <arguments...>` and waits
        (up to 20 s) until it listens. */
    HttpsPeer (const juce::File& script, const juce::StringArray& arguments);
    ~HttpsPeer();

    bool isRunning() const noexcept { return pid > 0; }
    /** Why it is not running (its own error output when it ended). */
    const juce::String& getProblem() const noexcept { return problem; }

    /** The port it listens on (it stays known after stop()). */
    int getPort() const noexcept { return port; }
    juce::String getUrl (const juce::String& path) const;

    /** Ends the server (SIGTERM) and waits for it. */
    void stop();

    /** Every record so far, oldest first: objects with "line", "headers"
        (pairs [name, value] in the order received), "body", "peer" (subject,
        issuer, serial and pem of the client certificate, or null) and what the
        service adds; or with "tls_error" for a refused handshake. */
    std::vector<juce::var> getRecords() const;

    /** Waits until there are at least this many records. */
    std::vector<juce::var> waitForRecords (size_t count, int timeoutMs = 10000) const;

    /** The header lines of a record as "Name: value", in their order. */
    static juce::StringArray headerLines (const juce::var& record);

    const juce::File& getFolder() const noexcept { return folder; }

    /** The folder of the test kit's scripts in the source tree. */
    static juce::File scriptFolder();

private:
    juce::File folder;
    pid_t pid = 0;
    int port = 0;
    juce::String problem;
};
