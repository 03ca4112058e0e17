#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/**
    The real program started as a child process with a HOME of its own (its
    settings, log and single-instance lock live there) and the display of the
    test. Started with an argument list, never through a shell; a child still
    running when the object goes is killed.
*/
class ProgramProcess
{
public:
    /** The program is the build's own unless another command is named (an installed one). */
    explicit ProgramProcess (const juce::File& home, const juce::File& program = programFile());
    ~ProgramProcess();

    bool start (const juce::StringArray& arguments = {});

    /** Waits until the file holds the text; false at the time limit. */
    static bool waitForText (const juce::File& file, const juce::String& text, int timeoutMs);

    void sendSignal (int signalNumber) const;

    /** Waits for the end: the wait status, or none at the time limit. */
    std::optional<int> waitForExit (int timeoutMs);

    pid_t getPid() const noexcept { return pid; }

    static juce::File programFile();

private:
    juce::File home, program;
    pid_t pid = -1;
};
