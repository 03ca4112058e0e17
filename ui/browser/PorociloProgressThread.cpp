/*
 * Lends a report a worker thread with a modal window: run hands itself to the report's runThread,
 * which sends progress and status back through it.
 */
#include "PorociloProgressThread.h"

#include "PorociloPogoj.h"

#include "data/system/MostrelLog.h"

PorociloProgressThread::PorociloProgressThread (juce::Component* parent, PorociloPogoj* r)
    : juce::ThreadWithProgressWindow (TRANS ("Loading"), true, true, 10000, TRANS ("Cancel"), parent), report (r)
{
    setStatusMessage (TRANS ("Preparing"));
}

PorociloProgressThread::~PorociloProgressThread()
{
    stopThread (10000);
}

void PorociloProgressThread::run()
{
    if (report == nullptr)
    {
        MostrelLog::write ("PorociloProgressThread::run", "ERROR: ni issuer-ja");
        return;
    }
    // A negative progress makes the JUCE bar show activity without a percentage.
    setProgress (-1.0);
    setStatusMessage (TRANS ("Preparing"));
    report->runThread (this);
    setProgress (-1.0);
    setStatusMessage (TRANS ("Finishing"));
}
