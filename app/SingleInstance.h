#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/**
    One running program per user. The first start holds a lock on a file in
    the user's settings folder for as long as it runs and listens on a local
    socket beside it; a later start finds the lock taken, sends its command line
    through the socket and ends, and the running program is told on its message
    thread.

    The lock is an flock(2) on "Mostrel.lock", so it goes with the process, also
    when it crashes; the socket "Mostrel.socket" is reachable only through the
    user's own folder. (JUCE's own rule is not used: on Linux it locks one file
    for every user of the machine and never tells the running instance.)
*/
class SingleInstance
{
public:
    /** Uses the lock and the socket in this folder (made when missing). */
    explicit SingleInstance (const juce::File& folder);

    /** Stops listening, removes the socket and releases the lock. */
    ~SingleInstance();

    /** True when no other program holds the lock: this one takes it and opens
        its socket. False when another one runs. Call once, before the message
        loop. */
    bool claim();

    /** For a later start that found the lock taken: hands the command line to
        the running program. False when it could not be reached. */
    bool tellRunningInstance (const juce::String& commandLine);

    /** Starts the thread that hears later starts; each one calls the function
        on the message thread with that start's command line. Only after claim()
        succeeded; the message manager must exist. */
    void startListening (std::function<void (const juce::String&)> onAnotherStart);

    juce::File getLockFile() const { return folder.getChildFile ("Mostrel.lock"); }
    juce::File getSocketFile() const { return folder.getChildFile ("Mostrel.socket"); }

private:
    class Listener;

    juce::File folder;
    int lockFd = -1;
    int socketFd = -1;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};
