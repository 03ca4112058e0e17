/*
 * Builds a page of journal lines in the background. After a first pause, run calls loadInit and
 * createDB, then builds one line after another and shows the text under the message manager lock.
 * It checks for an exit request between these steps, and each exit after createDB goes through
 * deleteDB.
 */
#include "LogsBoxThread.h"

#include "data/system/MostrelLog.h"

LogsBoxThread::LogsBoxThread (LogsBox::LogsText* launcher, const juce::XmlElement* pageRows)
    : juce::Thread ("LogsBoxThread"), LogsBoxLoader (launcher, pageRows)
{
    MostrelLog::write ("LogsBoxThread::LogsBoxThread", "thread ready");
}

LogsBoxThread::~LogsBoxThread()
{
    stopThread (2000);
}

void LogsBoxThread::stop()
{
    if (!isThreadRunning())
        return;

    signalThreadShouldExit();
    notify(); // ends the pause early
    // Each try waits at most pause milliseconds and is repeated until the thread has ended, so the
    // caller has no overall time limit.
    while (!waitForThreadToExit (pause))
    {
    }
}

void LogsBoxThread::run()
{
    if (threadShouldExit())
        return;
    wait (pause);
    if (threadShouldExit())
        return;

    loadInit();
    createDB();
    if (threadShouldExit())
    {
        deleteDB();
        return;
    }

    DateTime lastHeading;
    int built = 0;

    if (hasDB())
    {
        for (int i = 0; i < getNumRows(); ++i)
        {
            wait (pause);
            if (threadShouldExit())
            {
                deleteDB();
                return;
            }
            if (buildLine (i, lastHeading))
                ++built;
            if (threadShouldExit())
            {
                deleteDB();
                return;
            }

            // Gives up as soon as this thread is asked to exit, so a message
            // thread that is stopping it never waits on it.
            const juce::MessageManagerLock lock (this);
            if (!lock.lockWasGained() || threadShouldExit())
            {
                deleteDB();
                return;
            }
            setText();
        }

        if (built == 0)
            addNoRowsLine();
    }

    // Only a full page gets the extra entry: with a page size of 50, 50 built lines add it and 49
    // do not.
    if (built > 0 && built == getPageSize())
        addNextPage();

    // Shows what was added after the loop's last setText.
    const juce::MessageManagerLock lock (this);
    if (lock.lockWasGained() && !threadShouldExit())
        setText();
    deleteDB();
}
