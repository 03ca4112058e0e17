#pragma once

#include "ThreadProgress.h"
#include "UpgradeRun.h"

#include <atomic>

/**
    The data maintenance behind a modal progress window: the window's worker
    thread runs UpgradeRun::maintain from the stored level, and a box tells the
    outcome when the window has closed ("Database manteinance successful",
    "... cancelled" or "... failed").

    Cancel stops the step under way at its next check (the first step checks
    before each phase; the step then changes nothing) or after it. Create, run
    (runThread) and destroy it on the message thread.
*/
class UpdateDBMProgressThread : public juce::ThreadWithProgressWindow
{
public:
    explicit UpdateDBMProgressThread (int storedLevel,
                                      UpgradeRun::MaintenanceSteps steps = UpgradeCatalogue::maintenanceStep);
    ~UpdateDBMProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    UpgradeRun::Outcome getOutcome() const noexcept { return outcome; }

private:
    const int storedLevel;
    UpgradeRun::MaintenanceSteps steps;
    ThreadProgress progress{*this};
    std::atomic<UpgradeRun::Outcome> outcome{UpgradeRun::Outcome::cancelled};
};
