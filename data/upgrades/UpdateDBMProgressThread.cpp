/*
 * Runs the maintenance on the window's worker thread and reports its result in a box. run() stores
 * the result in the atomic outcome, and threadComplete reads it to choose the message.
 */
#include "UpdateDBMProgressThread.h"

#include "data/Dialogs.h"

#include "UpgradeStep.h"

UpdateDBMProgressThread::UpdateDBMProgressThread (int level, UpgradeRun::MaintenanceSteps stepsToRun)
    : juce::ThreadWithProgressWindow (TRANS ("Database manteinance"), true, true, ThreadProgress::waitForStepToEnd,
                                      TRANS ("Cancel")),
      storedLevel (level), steps (std::move (stepsToRun))
{
    setStatusMessage (TRANS ("Database manteinance"));
}

UpdateDBMProgressThread::~UpdateDBMProgressThread()
{
    // The worker uses progress, steps and outcome, so it has to end before these members are
    // destroyed.
    stopThread (ThreadProgress::waitForStepToEnd);
}

void UpdateDBMProgressThread::run()
{
    UpgradeStep::takeStopReason(); // one of an earlier run is no reason for this one
    outcome = UpgradeRun::maintain (storedLevel, progress, steps);
}

// The cancel flag is ignored: a run that completed despite a late cancel is still reported as
// successful.
void UpdateDBMProgressThread::threadComplete (bool)
{
    switch (outcome.load())
    {
        case UpgradeRun::Outcome::completed:
            showMessage (3, TRANS ("Database manteinance"), TRANS ("Database manteinance successful"));
            break;
        case UpgradeRun::Outcome::cancelled:
            showMessage (2, TRANS ("Database manteinance"), TRANS ("Database manteinance cancelled"));
            break;
        case UpgradeRun::Outcome::failed:
        case UpgradeRun::Outcome::cannotUpgrade:
            showMessage (2, TRANS ("Database manteinance"),
                         ThreadProgress::withStopReason (TRANS ("Database manteinance failed")));
            break;
    }
}
