#pragma once

#include <juce_core/juce_core.h>

/**
    The log file that start-up opens by the setting `logger_mode`: 2 one file
    "Mostrel.log", cut to its last 128 KB when it is opened; 3 a new file for
    each start, "Mostrel" + the start time ("%Y-%m-%d_%H-%M-%S") + ".log", or the
    next free name when that one exists; any other mode no file, the lines go to
    the debug output (standard error).

    Each file begins its run with the framework's header: a line of asterisks,
    the welcome line and "Log started: " with the date and time.
*/
class ProgramLogger
{
public:
    static constexpr juce::int64 maxInitialBytes = 128 * 1024;

    /** A logger writing to the file of the mode in the folder, or null for a
        mode without a file and when the file cannot be written. In that last
        case whyNot (when given) receives why, naming the file or folder (a
        link, FIFO, device or folder where the file should be, a folder others
        can write), for the start to say once on the screen. Message thread. */
    static std::unique_ptr<juce::FileLogger> create (int mode, const juce::File& folder, const juce::String& welcome,
                                                     juce::String* whyNot = nullptr);

    /** The file that mode 2 writes to. */
    static juce::File singleFile (const juce::File& folder);

    /** The file that mode 3 starts at the given time (before the free-name check). */
    static juce::File fileForStart (const juce::File& folder, const juce::Time& start);
};
