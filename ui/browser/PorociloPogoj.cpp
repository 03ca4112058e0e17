/*
 * Keeps the condition texts, period and row limit of a report and runs its computation behind a
 * modal progress window. launchProgressThread makes the window, whose thread calls back into
 * runThread. That method returns nothing, so the outcome comes back through the atomic done flag.
 */
#include "PorociloPogoj.h"

#include "PorociloProgressThread.h"

#include "data/system/MostrelLog.h"

PorociloPogoj::PorociloPogoj() = default;

PorociloPogoj::~PorociloPogoj() = default;

juce::String PorociloPogoj::getPogoj()
{
    return conditions.joinIntoString (" AND ");
}

juce::String PorociloPogoj::getLimit()
{
    // Zero counts as a limit and gives " LIMIT 0"; the initial -1 leaves the clause out.
    if (limit < 0)
        return {};
    return " LIMIT " + juce::String (limit);
}

void PorociloPogoj::setStartDate (const juce::String& date)
{
    startDate = date;
}

void PorociloPogoj::setEndDate (const juce::String& date)
{
    endDate = date;
}

juce::String PorociloPogoj::getStartDate()
{
    return startDate;
}

juce::String PorociloPogoj::getEndDate()
{
    return endDate;
}

juce::String PorociloPogoj::getTitle()
{
    return title;
}

void PorociloPogoj::copyDates (PorociloPogoj* other)
{
    if (other == nullptr)
        return;
    setStartDate (other->getStartDate());
    setEndDate (other->getEndDate());
}

bool PorociloPogoj::launchProgressThread (juce::Component* parent)
{
    constexpr const char* tag = "PorociloPogoj::launchProgressThread";
    // Cleared before the parent check, so a refused launch cannot report the success of an earlier
    // run.
    done = false;
    if (parent == nullptr)
    {
        MostrelLog::write (tag, "ERROR ni parenta");
        return false;
    }

    auto window = std::make_unique<PorociloProgressThread> (parent, this);
    if (window->runThread())
        MostrelLog::write (tag, "runThread returned true");
    else
        MostrelLog::write (tag, "exited here");
    // The window's destructor stops the worker, so done is read after the thread's work is over.
    window.reset();
    return done;
}

void PorociloPogoj::setDone (bool isFinished)
{
    done = isFinished;
}

bool PorociloPogoj::isDone()
{
    return done;
}

void PorociloPogoj::runThread (PorociloProgressThread* window)
{
    constexpr const char* tag = "PorociloPogoj::runThread";
    constexpr int steps = 100;
    for (int i = 0; i < steps; ++i)
    {
        window->setProgress ((double) i / steps);
        window->setStatusMessage (TRANS ("Loading") + " " + juce::String (i) + "/" + juce::String (steps));
        if (window->threadShouldExit())
        {
            MostrelLog::write (tag, "Exit called");
            setDone (false);
            return;
        }
        // A stop request also wakes this wait, hence the second check right after it.
        window->wait (5);
        if (window->threadShouldExit())
        {
            MostrelLog::write (tag, "Exit called after wait");
            setDone (false);
            return;
        }
        // Set after each step; a stop seen in a later step puts it back to false.
        setDone (true);
    }
}
