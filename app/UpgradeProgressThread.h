#pragma once

#include "ThreadProgress.h"
#include "data/upgrades/UpgradeRun.h"

#include <atomic>
#include <functional>

/**
    A database run behind a modal progress window: the window's worker thread
    runs the work, and when it has ended the window closes and a box tells the
    outcome in the texts of the run's kind.

    Cancel asks the run to stop; the step under way always runs to its end
    (the window waits for it however long it takes). Create, run (runThread) and
    destroy it on the message thread; the caller reads getOutcome() afterwards.
*/
class UpgradeProgressThread : public juce::ThreadWithProgressWindow
{
public:
    /** The translation keys of one kind of run: the window's title and the
        text of each outcome's box. */
    struct Texts
    {
        const char* title;
        const char* completed; ///< null: no box (the caller goes on)
        const char* cancelled;
        const char* failed;
        bool boxWhenCannotUpgrade; ///< false: the run has already said so
    };

    using Work = std::function<UpgradeRun::Outcome (UpgradeProgress&)>;

    UpgradeProgressThread (const Texts& texts, Work work);
    ~UpgradeProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    /** How the run ended; cancelled until it has ended. */
    UpgradeRun::Outcome getOutcome() const noexcept { return outcome; }

private:
    const Texts texts;
    Work work;
    ThreadProgress progress{*this};
    std::atomic<UpgradeRun::Outcome> outcome{UpgradeRun::Outcome::cancelled};

    JUCE_DECLARE_NON_COPYABLE (UpgradeProgressThread)
};
