#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class PorociloProgressThread;

namespace juce
{
    class Component;
}

/**
    What a report carries beside its table: the condition pieces, the period
    and the row limit that the report window hands it before every reload, and
    what the report tells the window about itself (its title, the pickers that
    apply to it, how its partner picker is labelled, whether it prints itself).

    A report derives from PregledBaze first, then from this, then from the
    listener interfaces of the records it filters by; code that holds a report
    as a PregledBaze finds this side by dynamic_cast. The window clears
    `conditions` before every reload, so an overriding getPogoj may append its
    fixed pieces on every call. Dates are "%Y-%m-%d %H:%M:%S" texts; the end is
    exclusive (the day after the period's last day, at 00:00:00).

    Message thread only, except runThread and setDone, which run on the worker
    of launchProgressThread while the message thread waits in its modal loop.
*/
class PorociloPogoj
{
public:
    PorociloPogoj();
    virtual ~PorociloPogoj();

    /** The condition pieces joined with " AND " in the order added; empty without pieces. */
    virtual juce::String getPogoj();

    /** " LIMIT n" when limit >= 0, else the empty text. */
    virtual juce::String getLimit();

    /** Store the date texts; reports that turn a date into a condition append
        it here (when the text is not empty) and call these. */
    virtual void setStartDate (const juce::String& date);
    virtual void setEndDate (const juce::String& date);

    virtual juce::String getStartDate();
    virtual juce::String getEndDate();

    /** The title the window paints above the table and prints. */
    virtual juce::String getTitle();

    /** The filters the report takes: the window enables those pickers only. */
    virtual bool usesStartDate() { return true; }
    virtual bool usesEndDate() { return false; }
    virtual bool usesSerija() { return false; }
    virtual bool usesStranka() { return false; }
    virtual bool usesArtikel() { return false; }
    virtual bool usesSkladisce() { return false; }
    virtual bool usesKlet() { return false; }

    /** The partner-kind mask and caption of the partner picker. */
    virtual int getStrankaKind() { return -1; }
    virtual juce::String getStrankaLabel() { return {}; }

    /** Gives this report the period of another (null: nothing), through this
        object's own setters, so their date conditions are added too. */
    virtual void copyDates (PorociloPogoj* other);

    /** True when the report prints on its own form layout instead of as a table. */
    virtual bool hasOwnPrint() { return false; }

    /** Runs runThread on a worker behind a modal "Loading" window over parent
        and returns whether it ran to completion (false after Cancel). Without
        a parent nothing is shown and the result is false. */
    virtual bool launchProgressThread (juce::Component* parent);

    virtual void setDone (bool isFinished);
    virtual bool isDone();

    /** The computation, on the worker thread: must poll the window's stop
        request, report progress and status through it, must not touch any
        component, and leaves done true only when it finished. The default is
        a demonstration loop of 100 steps of 5 ms. */
    virtual void runThread (PorociloProgressThread* window);

    //==============================================================================
    juce::String title;
    juce::StringArray conditions;
    juce::String startDate, endDate;
    int limit = -1;

private:
    std::atomic<bool> done{false};

    JUCE_DECLARE_NON_COPYABLE (PorociloPogoj)
};
