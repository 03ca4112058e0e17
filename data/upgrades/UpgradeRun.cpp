/*
 * Runs a chain of schema or maintenance steps behind a progress window. Both entry points follow
 * the same path: announce and pause, take the run lock, read the stored number again under it,
 * sort out the numbers that allow no step, then call the steps in rising order and report the
 * outcome. The lock and the number travel together in one small record, and the steps are pointed
 * at the lock's connection for as long as the chain lasts. The number that start-up read serves
 * just for the opening text and for telling whether another run has moved it since.
 */
#include "UpgradeRun.h"

#include "DatabaseRunLock.h"
#include "UpgradeProgress.h"
#include "UpgradeStep.h"

#include "data/system/MostrelLog.h"

namespace
{
    constexpr int preparingPause = 2000, finishingPause = 1000;
    // A chain that starts at 2 to 5 ends at this number, and one that starts at it does not begin.
    constexpr int lastVersionOfOldSchema = 6;

    /** Takes the run lock, waiting while another workstation's run holds it,
        and reads the stored number under it. Otherwise the outcome to end with. */
    struct Locked
    {
        // When this is set, lock is set too, so a caller tests the number alone before it uses the
        // lock. When it is empty, the caller returns otherwise.
        std::optional<int> number;
        UpgradeRun::Outcome otherwise = UpgradeRun::Outcome::failed;
        UpgradeRunLock* lock = nullptr;
    };

    /** The steps of the run go on the connection holding its lock while it lives. */
    struct StepsOnTheLock
    {
        // Must be destroyed before the lock whose connection it lends. Both runs therefore declare
        // it after ownLock, since C++ destroys locals in reverse order.
        explicit StepsOnTheLock (UpgradeRunLock& lock) { UpgradeStep::runOn (lock.connection()); }
        ~StepsOnTheLock() { UpgradeStep::runOn (nullptr); }
    };

    // The caller owns the lock made here through own, so that it is still held after this function
    // returns and until the run ends. A lock passed in as given is used as it is, and own stays
    // empty.
    Locked lockAndRead (UpgradeRunLock* given, std::unique_ptr<DatabaseRunLock>& own, UpgradeProgress& progress,
                        const char* row, const char* tag)
    {
        if (given == nullptr)
            own = std::make_unique<DatabaseRunLock>();
        auto& lock = given != nullptr ? *given : *own;

        // The first attempt does not wait, so the message about another run appears just when
        // there is one.
        auto got = lock.take (0);
        if (got == UpgradeRunLock::Take::busy)
        {
            MostrelLog::write (tag, "another workstation is bringing the database forward, waiting for it");
            progress.setProgress (-1.0);
            progress.setStatus (TRANS ("UPGRADE_Status_OtherRun"));
            while (got == UpgradeRunLock::Take::busy)
            {
                if (progress.stopRequested())
                {
                    MostrelLog::write (tag, "stopped waiting for the other workstation, no step ran");
                    return {std::nullopt, UpgradeRun::Outcome::otherRunning};
                }
                // Waits a second at a time, so a request to stop is noticed between attempts. The
                // loop also ends when the database can no longer be asked, which the check below
                // turns into a failure.
                got = lock.take (1);
            }
            progress.setProgress (0.0);
        }
        if (got != UpgradeRunLock::Take::taken)
        {
            MostrelLog::write (tag, "ERROR: the database's run lock could not be taken, no step ran");
            return {};
        }

        const auto number = lock.storedNumber (row);
        if (!number)
            MostrelLog::write (tag, juce::String ("ERROR: the stored ") + row + " could not be read, no step ran");
        return {number, UpgradeRun::Outcome::failed, &lock};
    }
} // namespace

UpgradeRun::Outcome UpgradeRun::upgrade (int readVersion, UpgradeProgress& progress, const SchemaSteps& steps,
                                         UpgradeRunLock* givenLock)
{
    constexpr int target = UpgradeCatalogue::currentVersion;
    constexpr const char* tag = "UpgradeRun::upgrade";

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Preparing for Database update from version ") + juce::String (readVersion)
                        + TRANS (" to version ") + juce::String (target));
    progress.pause (preparingPause);
    progress.setProgress (0.0);
    // The pause gives the user time to cancel before the lock is taken or a step has run.
    if (progress.stopRequested())
        return Outcome::cancelled;

    std::unique_ptr<DatabaseRunLock> ownLock;
    const auto locked = lockAndRead (givenLock, ownLock, progress, "dbversion", tag);
    if (!locked.number)
        return locked.otherwise;
    // From here on the number read under the lock counts. If start-up read 38 and another run has
    // since reached 40, one step runs here, from 40 to 41.
    const int version = *locked.number;

    if (version > target)
    {
        MostrelLog::writeFormatted (tag, "ERROR: the database is at v.%d, newer than this program, no step ran",
                                    version);
        progress.showWarning (TRANS ("Napaka"), TRANS ("ERROR.MAIN.006"));
        return Outcome::outOfRange;
    }
    // Both numbers at the target is a different case: it passes on to the end and reports
    // completed without a step.
    if (version == target && version != readVersion)
    {
        MostrelLog::writeFormatted (tag, "the database is at v.%d already, no step ran", version);
        return Outcome::doneElsewhere;
    }
    if (version <= 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR: the stored version %d is none this program knows, no step ran",
                                    version);
        progress.showWarning (TRANS ("Napaka"),
                              TRANS ("UPGRADE_Error_VersionOutOfRange") + " " + juce::String (version));
        return Outcome::outOfRange;
    }
    if (version == 1 || version == lastVersionOfOldSchema)
    {
        progress.showWarning (TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
        return Outcome::cannotUpgrade;
    }

    if (version < target)
    {
        const StepsOnTheLock onTheLock (*locked.lock);
        // A chain from 3 runs the steps from 3, 4 and 5 and then ends as cannotUpgrade below. A
        // chain from 39 runs those from 39 and 40.
        const int last = version < lastVersionOfOldSchema ? lastVersionOfOldSchema : target;
        int done = 0;

        for (int from = version; from < last; ++from)
        {
            const auto step = steps (from);
            if (!step)
            {
                MostrelLog::writeFormatted (tag, "ERROR: no step from v.%d", from);
                return Outcome::failed;
            }
            if (!step())
            {
                MostrelLog::writeFormatted (tag, "ERROR: database update stopped at v.%d", from);
                return Outcome::failed;
            }

            ++done;
            // Asked after the step has returned, so a cancel leaves the database at a whole
            // version and a later run can go on from there.
            if (progress.stopRequested())
                return Outcome::cancelled;
            // The fraction counts steps against the whole way to the target: from 39 to 41 it
            // shows 0.5 and then 1.0.
            progress.setProgress ((double) done / (double) (target - version));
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

// Follows upgrade() with two differences: level 0 is a valid start, and the steps report their own
// progress because each may take long enough to need it.
UpgradeRun::Outcome UpgradeRun::maintain (int readLevel, UpgradeProgress& progress, const MaintenanceSteps& steps,
                                          UpgradeRunLock* givenLock)
{
    constexpr int target = UpgradeCatalogue::currentLevel;
    constexpr const char* tag = "UpgradeRun::maintain";

    progress.setProgress (-1.0);
    progress.setStatus (TRANS ("Preparing for Database manteinance from version ") + juce::String (readLevel)
                        + TRANS (" to version ") + juce::String (target));
    progress.pause (preparingPause);
    progress.setProgress (0.0);
    if (progress.stopRequested())
        return Outcome::cancelled;

    std::unique_ptr<DatabaseRunLock> ownLock;
    const auto locked = lockAndRead (givenLock, ownLock, progress, "dbmanteinance", tag);
    if (!locked.number)
        return locked.otherwise;
    const int level = *locked.number;

    if (level >= target && level != readLevel)
    {
        MostrelLog::writeFormatted (tag, "the database is at level %d already, no step ran", level);
        return Outcome::doneElsewhere;
    }
    if (level < 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR: the stored level %d is none this program knows, no step ran", level);
        progress.showWarning (TRANS ("Napaka"), TRANS ("UPGRADE_Error_LevelOutOfRange") + " " + juce::String (level));
        return Outcome::outOfRange;
    }

    const StepsOnTheLock onTheLock (*locked.lock);
    for (int from = level; from < target; ++from)
    {
        const auto step = steps (from);
        // An empty function, meaning no step for that level, counts as a failure. The total stays
        // the same for the whole chain: from level 1 to 3 both steps are given 200, so each can
        // place its own part within the run.
        const auto outcome = step ? step (progress, 100 * (target - level)) : StepOutcome::failed;

        if (outcome == StepOutcome::failed)
        {
            MostrelLog::writeFormatted (tag, "ERROR: database manteinance stopped at v.%d", from);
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
