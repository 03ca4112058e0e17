#include "UpdateDBProgressThread.h"

#include "data/Dialogs.h"

#include "UpgradeStep.h"

namespace
{
    // A step that stopped on a stored value says where, so the user can mend it.
    juce::String withStopReason (const juce::String& text)
    {
        const auto reason = UpgradeStep::takeStopReason();
        return reason.isEmpty() ? text : text + "\n" + reason;
    }
} // namespace

// A step must never be cut off half way, so a cancel waits for the thread
// without a time limit instead of killing it.
static constexpr int waitForStepToEnd = -1;

UpdateDBProgressThread::UpdateDBProgressThread (int version, UpgradeRun::SchemaSteps stepsToRun)
    : juce::ThreadWithProgressWindow (TRANS ("Database update"), true, true, waitForStepToEnd, TRANS ("Cancel")),
      storedVersion (version), steps (std::move (stepsToRun))
{
    setStatusMessage (TRANS ("Database update"));
}

UpdateDBProgressThread::~UpdateDBProgressThread()
{
    stopThread (waitForStepToEnd);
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
            showMessage (2, TRANS ("Database update"), withStopReason (TRANS ("Database update failed")));
            break;
        case UpgradeRun::Outcome::cannotUpgrade:
            break;
    }
}
