#include "UpdateDBMProgressThread.h"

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

UpdateDBMProgressThread::UpdateDBMProgressThread (int level, UpgradeRun::MaintenanceSteps stepsToRun)
    : juce::ThreadWithProgressWindow (TRANS ("Database manteinance"), true, true, waitForStepToEnd, TRANS ("Cancel")),
      storedLevel (level), steps (std::move (stepsToRun))
{
    setStatusMessage (TRANS ("Database manteinance"));
}

UpdateDBMProgressThread::~UpdateDBMProgressThread()
{
    stopThread (waitForStepToEnd);
}

void UpdateDBMProgressThread::run()
{
    UpgradeStep::takeStopReason(); // one of an earlier run is no reason for this one
    outcome = UpgradeRun::maintain (storedLevel, progress, steps);
}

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
            showMessage (2, TRANS ("Database manteinance"), withStopReason (TRANS ("Database manteinance failed")));
            break;
    }
}
