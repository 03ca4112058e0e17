#pragma once

#include "LogsBoxLoader.h"

/**
    The background thread that builds one journal page: after a pause before
    each row it builds the row's line and hands the lines built so far to the
    text area, so the page grows as the rows arrive. It ends by itself after
    its last hand-over, and at once when asked to stop: it never waits for the
    message thread once it is asked to exit, so stopping it from the message
    thread cannot deadlock.
*/
class LogsBoxThread : public juce::Thread, public LogsBoxLoader
{
public:
    /** A thread for the text area with a copy of the page's rows (null: the
        page statement failed). Not started yet. */
    LogsBoxThread (LogsBox::LogsText* launcher, const juce::XmlElement* pageRows);

    /** Stops the thread once more (at most 2000 ms) and frees the page. */
    ~LogsBoxThread() override;

    void run() override;

    /** Asks the thread to exit and waits, in steps of the pause, until it has
        ended. Message thread. */
    void stop();

    /** Milliseconds waited before each row. */
    int pause = 100;

    JUCE_DECLARE_NON_COPYABLE (LogsBoxThread)
};
