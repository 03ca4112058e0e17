#pragma once

#include <juce_core/juce_core.h>

/**
    Writes a crash entry when the program dies of a fatal signal (SIGSEGV,
    SIGABRT, SIGBUS, SIGFPE, SIGILL): "FATAL ERROR:Program crashed!", "Stack:"
    and one numbered line per frame of the crashing thread's back-trace (up to
    128), then lets the signal end the process with its default action (so the
    parent's exit status still tells what happened). Core dumps are switched
    off when the handlers are installed: a core would hold the passwords.

    The entry goes to the log file named with setLogFile, or to the standard
    error output while there is none. The handler itself uses only write(2) and
    the back-trace functions, which are warmed up at install time so that the
    crashing thread need not allocate.
*/
class CrashHandler
{
public:
    /** Installs the handlers for the fatal signals and switches core dumps
        off (once; later calls do nothing). */
    static void install();

    /** Sends later crash entries to the end of this file (an empty File sends
        them to the standard error output). Message thread, during start-up. */
    static void setLogFile (const juce::File& logFile);

    /** The handler itself, given the signal number. */
    static void handleSignal (int signalNumber);
};
