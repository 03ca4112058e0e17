#include "UpdateDBProgressThread.h"

#include "data/Dialogs.h"

#include "UpgradeStep.h"

UpdateDBProgressThread::UpdateDBProgressThread (int version, UpgradeRun::SchemaSteps stepsToRun)
    : juce::ThreadWithProgressWindow (TRANS ("Database update"), true, true, ThreadProgress::waitForStepToEnd,
                                      TRANS ("Cancel")),
      storedVersion (version), steps (std::move (stepsToRun))
{
    setStatusMessage (TRANS ("Database update"));
}

UpdateDBProgressThread::~UpdateDBProgressThread()
{
    stopThread (ThreadProgress::waitForStepToEnd);
}

void UpdateDBProgressThread::run()
{
    UpgradeStep::takeStopReason(); // one of an earlier run is no reason for this one
    outcome = UpgradeRun::upgrade (storedVersion, progress, steps);
}

void UpdateDBProgressThread::threadComplete (bool)
{
    // The box follows what the run did, not when the button was pressed: a
    // cancel during the last step still leaves a database that is up to date.
    switch (outcome.load())
    {
        case UpgradeRun::Outcome::completed:
            showMessage (3, TRANS ("Database update"), TRANS ("Database update successful"));
            break;
        case UpgradeRun::Outcome::cancelled:
            showMessage (2, TRANS ("Database update"), TRANS ("Database update cancelled"));
            break;
        case UpgradeRun::Outcome::failed:
            showMessage (2, TRANS ("Database update"),
                         ThreadProgress::withStopReason (TRANS ("Database update failed")));
            break;
        case UpgradeRun::Outcome::cannotUpgrade:
            break;
    }
}
