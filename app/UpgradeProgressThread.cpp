#include "UpgradeProgressThread.h"

#include "data/upgrades/UpgradeStep.h"

#include "ui/windows/Dialogs.h"

UpgradeProgressThread::UpgradeProgressThread (const Texts& runTexts, Work runWork)
    : juce::ThreadWithProgressWindow (juce::translate (runTexts.title), true, true, ThreadProgress::waitForStepToEnd,
                                      TRANS ("Cancel")),
      texts (runTexts), work (std::move (runWork))
{
    setStatusMessage (juce::translate (texts.title));
}

UpgradeProgressThread::~UpgradeProgressThread()
{
    stopThread (ThreadProgress::waitForStepToEnd);
}

void UpgradeProgressThread::run()
{
    UpgradeStep::takeStopReason(); // one of an earlier run is no reason for this one
    UpgradeStep::setFitQuestion (ThreadProgress::askToStoreShortened);
    outcome = work (progress);
    UpgradeStep::setFitQuestion ({});
}

void UpgradeProgressThread::threadComplete (bool)
{
    // The box follows what the run did, not when the button was pressed: a
    // cancel during the last step still leaves a database that is up to date.
    const auto title = juce::translate (texts.title);
    switch (outcome.load())
    {
        case UpgradeRun::Outcome::completed:
            if (texts.completed != nullptr)
                showMessage (3, title, juce::translate (texts.completed));
            break;
        case UpgradeRun::Outcome::cancelled:
            showMessage (2, title, juce::translate (texts.cancelled));
            break;
        case UpgradeRun::Outcome::doneElsewhere:
            showMessage (3, title, TRANS ("UPGRADE_Info_DoneElsewhere"));
            break;
        case UpgradeRun::Outcome::otherRunning:
            showMessage (2, title, TRANS ("UPGRADE_Error_OtherRun"));
            break;
        case UpgradeRun::Outcome::outOfRange:
            break; // the run has said so
        case UpgradeRun::Outcome::cannotUpgrade:
            if (!texts.boxWhenCannotUpgrade)
                break;
            [[fallthrough]];
        case UpgradeRun::Outcome::failed:
            showMessage (2, title, ThreadProgress::withStopReason (juce::translate (texts.failed)));
            break;
    }
}
