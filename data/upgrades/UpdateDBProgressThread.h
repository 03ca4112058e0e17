#pragma once

#include "ThreadProgress.h"
#include "UpgradeRun.h"

#include <atomic>

/**
    The schema upgrade behind a modal progress window: the window's worker
    thread runs UpgradeRun::upgrade from the stored version, and when it has
    ended the window closes and a box tells the outcome ("Database update
    successful", "... cancelled" or "... failed"; none when the database cannot
    be upgraded, since the run has already said so).

    Cancel asks the chain to stop; the step under way always runs to its end
    (the window waits for it however long it takes). Create, run (runThread) and
    destroy it on the message thread; start-up reads getOutcome() afterwards.
*/
class UpdateDBProgressThread : public juce::ThreadWithProgressWindow
{
public:
    explicit UpdateDBProgressThread (int storedVersion, UpgradeRun::SchemaSteps steps = UpgradeCatalogue::schemaStep);
    ~UpdateDBProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    /** How the run ended; cancelled until it has ended. */
    UpgradeRun::Outcome getOutcome() const noexcept { return outcome; }

private:
    const int storedVersion;
    UpgradeRun::SchemaSteps steps;
    ThreadProgress progress{*this};
    std::atomic<UpgradeRun::Outcome> outcome{UpgradeRun::Outcome::cancelled};
};
