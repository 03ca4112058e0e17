#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/**
    A CUPS scheduler of the test's own: its configuration, spool and logs in a
    temporary folder, reachable only through a socket there, with one queue
    whose device is a file; asked for, also a stopped queue and one that
    does not accept jobs. libcups in this process is pointed at it while it
    runs; the machine's CUPS is never touched.
*/
class PrivateCupsServer
{
public:
    explicit PrivateCupsServer (bool withRefusingQueues = false);
    ~PrivateCupsServer();

    /** False (see getProblem) where no scheduler can run here. */
    bool isRunning() const noexcept { return pid > 0; }
    const juce::String& getProblem() const noexcept { return problem; }

    static constexpr const char* queueName = "Mostrel_Test";
    static constexpr const char* stoppedQueueName = "Mostrel_Stopped";
    static constexpr const char* rejectingQueueName = "Mostrel_Rejecting";

    /** The number of jobs the queue holds, done or not; -1 when it cannot be read. */
    static int jobCount (const char* queue);

    /** Waits until the queue has written a complete job into its file, and
        returns that file (an empty File on time-out). */
    juce::File waitForJobOutput (int timeoutMs = 20000) const;

private:
    bool writeConfiguration();
    bool start();

    const bool refusingQueues;
    juce::File folder, socket, output;
    pid_t pid = 0;
    juce::String problem;
};
