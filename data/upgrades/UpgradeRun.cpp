#include "UpgradeRun.h"

#include "UpgradeProgress.h"

#include "data/MostrelLog.h"

namespace
{
    constexpr int preparingPause = 2000, finishingPause = 1000;
    constexpr int lastVersionOfOldSchema = 6;
} // namespace

UpgradeRun::Outcome UpgradeRun::upgrade (int storedVersion, UpgradeProgress& progress, const SchemaSteps& steps)
{
    constexpr int target = UpgradeCatalogue::currentVersion;

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Preparing for Database update from version ") + juce::String (storedVersion)
                        + TRANS (" to version ") + juce::String (target));
    progress.pause (preparingPause);
    progress.setProgress (0.0);
    if (progress.stopRequested())
        return Outcome::cancelled;

    if (storedVersion == 1 || storedVersion == lastVersionOfOldSchema)
    {
        progress.showWarning (TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
        return Outcome::cannotUpgrade;
    }

    if (storedVersion > 0 && storedVersion < target)
    {
        const int last = storedVersion < lastVersionOfOldSchema ? lastVersionOfOldSchema : target;
        int done = 0;

        for (int version = storedVersion; version < last; ++version)
        {
            const auto step = steps (version);
            if (!step)
            {
                MostrelLog::writeFormatted ("UpgradeRun::upgrade", "ERROR: no step from v.%d", version);
                return Outcome::failed;
            }
            if (!step())
            {
                MostrelLog::writeFormatted ("UpgradeRun::upgrade", "ERROR: database update stopped at v.%d", version);
                return Outcome::failed;
            }

            ++done;
            if (progress.stopRequested())
                return Outcome::cancelled;
            progress.setProgress ((double) done / (double) (target - storedVersion));
        }

        if (last == lastVersionOfOldSchema)
        {
            progress.showWarning (TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
            return Outcome::cannotUpgrade;
        }
    }

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Finishing database update"));
    progress.pause (finishingPause);
    return Outcome::completed;
}

UpgradeRun::Outcome UpgradeRun::maintain (int storedLevel, UpgradeProgress& progress, const MaintenanceSteps& steps)
{
    constexpr int target = UpgradeCatalogue::currentLevel;

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Preparing for Database manteinance from version ") + juce::String (storedLevel)
                        + TRANS (" to version ") + juce::String (target));
    progress.pause (preparingPause);
    progress.setProgress (0.0);
    if (progress.stopRequested())
        return Outcome::cancelled;

    for (int level = juce::jmax (0, storedLevel); storedLevel >= 0 && level < target; ++level)
    {
        const auto step = steps (level);
        const auto outcome = step ? step (progress, 100 * (target - storedLevel)) : StepOutcome::failed;

        if (outcome == StepOutcome::failed)
        {
            MostrelLog::writeFormatted ("UpgradeRun::maintain", "ERROR: database manteinance stopped at v.%d", level);
            return Outcome::failed;
        }
        // A later step must not run on data that an earlier one left unrepaired.
        if (outcome == StepOutcome::stopped || progress.stopRequested())
            return Outcome::cancelled;
    }

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Finishing database manteinance"));
    progress.pause (finishingPause);
    return Outcome::completed;
}
