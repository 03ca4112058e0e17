#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/**
    A CUPS scheduler of the test's own: its configuration, spool and logs in a
    temporary folder, reachable only through a socket there, with one queue
    whose device is a file. libcups in this process is pointed at it while it
    runs; the machine's CUPS is never touched.
*/
class PrivateCupsServer
{
public:
    PrivateCupsServer();
    ~PrivateCupsServer();

    /** False (see getProblem) where no scheduler can run here. */
    bool isRunning() const noexcept { return pid > 0; }
    const juce::String& getProblem() const noexcept { return problem; }

    static constexpr const char* queueName = "Mostrel_Test";

    /** Waits until the queue has written a complete job into its file, and
        returns that file (an empty File on time-out). */
    juce::File waitForJobOutput (int timeoutMs = 20000) const;

private:
    bool writeConfiguration();
    bool start();

    juce::File folder, socket, output;
    pid_t pid = 0;
    juce::String problem;
};
