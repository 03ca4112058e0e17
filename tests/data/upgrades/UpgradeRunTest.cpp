#include "data/upgrades/TaxNumberRule.h"
#include "data/upgrades/UpgradeProgress.h"
#include "data/upgrades/UpgradeRun.h"
#include "data/upgrades/UpgradeRunLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    /** Stands in for the progress window: records what the run shows and lets
        a step play the user who presses Cancel. */
    struct RecordedProgress : UpgradeProgress
    {
        // Values are kept in call order, so a test compares the whole course of the progress and
        // notices a value too many.
        std::vector<double> progress;
        std::vector<juce::String> statuses, warnings;
        std::vector<int> pauses;
        bool cancelled = false;
        // Takes effect at the first pause, which the run makes while preparing, before its first
        // step.
        bool cancelDuringPause = false;

        void setProgress (double f) override { progress.push_back (f); }
        void setStatus (const juce::String& t) override { statuses.push_back (t); }
        void pause (int ms) override
        {
            // The pause is noted and not slept, so the run's 2000 ms cost the tests no time.
            pauses.push_back (ms);
            // The old flag is kept in the expression, so a pause cannot take back a cancel that a
            // step has already set.
            cancelled = cancelled || cancelDuringPause;
        }
        bool stopRequested() override { return cancelled; }
        void showWarning (const juce::String& title, const juce::String& text) override
        {
            warnings.push_back (title + "/" + text);
        }
    };

    /** Stands in for the database's run lock: busy for the first `busyTakes`
        takes (another workstation's run), then taken; the stored number is
        what the other run left, or the number the run was started with. */
    struct StandInLock : UpgradeRunLock
    {
        int busyTakes = 0;
        // An empty value plays a number that cannot be read. The same value is returned whatever
        // key is asked for.
        std::optional<int> stored;
        std::vector<int> waits;
        std::function<void()> whileWaiting; // the user, between two tries

        Take take (int waitSeconds) override
        {
            // The try is noted before the callback runs, so whileWaiting sees a count that
            // includes the present try.
            waits.push_back (waitSeconds);
            if (whileWaiting)
                whileWaiting();
            // With busyTakes 3, tries 1, 2 and 3 are busy and the fourth gets the lock; with 0 the
            // first one does.
            return (int) waits.size() <= busyTakes ? Take::busy : Take::taken;
        }
        std::optional<int> storedNumber (const char*) override { return stored; }
    };

    // The rows of the table fill these members by position, so a new member belongs at the end and
    // needs a default, or each row has to change.
    struct SchemaCase
    {
        const char* name;
        int stored;
        // 0 here and in failingStep means no such step. The case that starts at version 0 expects
        // no step to run, so 0 cannot be mistaken for a real one.
        int cancelDuringStep = 0; // the step from this version presses Cancel
        int failingStep = 0;      // the step from this version stops at a refused statement
        bool cancelWhilePreparing = false;
        std::vector<int> expectedSteps;
        UpgradeRun::Outcome expectedOutcome;
        std::vector<double> expectedProgress;
        bool expectsError004 = false;
    };

    /** The progress values of a run whose first `count` steps end, out of `of`. */
    std::vector<double> fractions (int count, int of)
    {
        // A run first shows -1.0 and then 0.0, before any step. Then each ended step adds its
        // share: count 2 of 13 gives -1, 0, 1/13, 2/13.
        std::vector<double> result{-1.0, 0.0};
        for (int i = 1; i <= count; ++i)
            result.push_back ((double) i / of);
        return result;
    }

    std::vector<double> withFinish (std::vector<double> v)
    {
        // A run that completes shows -1.0 once more at its end; one that is cancelled, fails or
        // cannot go on does not.
        v.push_back (-1.0);
        return v;
    }
} // namespace

// A step is named by the version it starts from, so a run from 39 makes steps 39 and 40 and ends
// at 41. The chain has a gap at 6: a run from 2 makes steps 2 to 5, then stops with error 004.
TEST (UpgradeRun, routesEachStoredVersionThroughItsSteps)
{
    using O = UpgradeRun::Outcome;
    // The share of a step is counted over the whole way to 41, even when the chain cannot get
    // there: from 2 the divisor is 41 - 2 = 39, from 5 it is 36.
    const SchemaCase cases[] = {
        {"current version runs nothing", 41, 0, 0, false, {}, O::completed, {-1.0, 0.0, -1.0}},
        {"version 0 is named and runs nothing", 0, 0, 0, false, {}, O::outOfRange, {-1.0, 0.0}},
        {"version -1 is named and runs nothing", -1, 0, 0, false, {}, O::outOfRange, {-1.0, 0.0}},
        {"40 runs one step", 40, 0, 0, false, {40}, O::completed, {-1.0, 0.0, 1.0, -1.0}},
        {"39 runs two steps", 39, 0, 0, false, {39, 40}, O::completed, {-1.0, 0.0, 0.5, 1.0, -1.0}},
        {"28 runs thirteen",
         28,
         0,
         0,
         false,
         {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
         O::completed,
         withFinish (fractions (13, 13))},
        {"2 runs to 6 and stops", 2, 0, 0, false, {2, 3, 4, 5}, O::cannotUpgrade, fractions (4, 39), true},
        {"5 runs one step to 6 and stops", 5, 0, 0, false, {5}, O::cannotUpgrade, fractions (1, 36), true},
        {"6 stops at once", 6, 0, 0, false, {}, O::cannotUpgrade, {-1.0, 0.0}, true},
        {"1 stops at once", 1, 0, 0, false, {}, O::cannotUpgrade, {-1.0, 0.0}, true},
        {"a cancel lets the running step end and stops the chain",
         28,
         30,
         0,
         false,
         {28, 29, 30},
         O::cancelled,
         fractions (2, 13)},
        {"a cancel while preparing runs no step", 28, 0, 0, true, {}, O::cancelled, {-1.0, 0.0}},
        {"a failed step stops the chain", 28, 0, 31, false, {28, 29, 30, 31}, O::failed, fractions (3, 13)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordedProgress progress;
        progress.cancelDuringPause = c.cancelWhilePreparing;
        std::vector<int> ran;
        StandInLock lock;
        // The lock reports the number the run was started with, so as far as the run can tell no
        // other workstation has changed the database.
        lock.stored = c.stored;

        const auto outcome = UpgradeRun::upgrade (
            c.stored, progress,
            [&] (int from) -> UpgradeCatalogue::SchemaStep
            {
                // The version is captured by value because the step is called after this factory
                // has returned, when its parameter is gone. The rest is captured by reference and
                // outlives the run.
                return [&, from]
                {
                    ran.push_back (from);
                    // The step sets the flag and still reports success, so the run itself has to
                    // look at the flag afterwards. With a cancel in step 30, steps 28, 29 and 30
                    // ran but only two shares are shown.
                    if (from == c.cancelDuringStep)
                        progress.cancelled = true;
                    return from != c.failingStep;
                };
            },
            &lock);

        EXPECT_EQ (outcome, c.expectedOutcome);
        EXPECT_EQ (ran, c.expectedSteps);
        // The sizes must agree before the loop below indexes both lists; a mismatch ends the test
        // here.
        ASSERT_EQ (progress.progress.size(), c.expectedProgress.size());
        for (size_t i = 0; i < c.expectedProgress.size(); ++i)
            EXPECT_DOUBLE_EQ (progress.progress[i], c.expectedProgress[i]) << "progress value " << i;

        EXPECT_EQ (progress.statuses.front(),
                   "Preparing for Database update from version " + juce::String (c.stored) + " to version 41");
        EXPECT_EQ (progress.pauses.front(), 2000);
        const bool finished = outcome == O::completed;
        // The finishing text must be the last status exactly when the run completed, so this
        // catches it both when absent and when shown too early.
        EXPECT_EQ (progress.statuses.back() == "Finishing database update", finished);
        // The version is named in the warning for an out-of-range number only. Error 004 belongs
        // to the runs that stop at version 6 or 1, and the other cases must warn of nothing.
        if (c.expectedOutcome == O::outOfRange)
            EXPECT_EQ (progress.warnings,
                       std::vector<juce::String>{"Napaka/UPGRADE_Error_VersionOutOfRange " + juce::String (c.stored)});
        else
            EXPECT_EQ (progress.warnings, c.expectsError004 ? std::vector<juce::String>{"Napaka/ERROR.MAIN.004"}
                                                            : std::vector<juce::String>{});
    }
}

TEST (UpgradeRun, aVersionWithoutAStepFails)
{
    // The step source returns an empty function for version 20. The run has to report that as a
    // failure and not call it.
    RecordedProgress progress;
    StandInLock lock;
    lock.stored = 20;
    EXPECT_EQ (UpgradeRun::upgrade (
                   20, progress, [] (int) { return UpgradeCatalogue::SchemaStep(); }, &lock),
               UpgradeRun::Outcome::failed);
}

TEST (UpgradeRun, maintenanceRunsFromTheStoredLevelAndStopsWhereAStepDidNotEnd)
{
    using O = UpgradeRun::Outcome;
    // Here -1 means that no step does this, since 0 is a real level. In the case that is stored at
    // -1 no step runs, so the two uses do not meet.
    struct Case
    {
        const char* name;
        int stored;
        int stoppingStep, failingStep, cancelDuringStep;
        // The total is 100 for each level still to do, and each step of a run gets the same one:
        // from level 1 both steps receive (3 - 1) * 100 = 200.
        std::vector<std::pair<int, int>> expectedSteps; // level, total
        O expectedOutcome;
    } const cases[] = {
        {"level 3 runs nothing", 3, -1, -1, -1, {}, O::completed},
        {"level -1 is named and runs nothing", -1, -1, -1, -1, {}, O::outOfRange},
        {"level 0 runs all three", 0, -1, -1, -1, {{0, 300}, {1, 300}, {2, 300}}, O::completed},
        {"level 1 runs the last two", 1, -1, -1, -1, {{1, 200}, {2, 200}}, O::completed},
        {"level 2 runs the last one", 2, -1, -1, -1, {{2, 100}}, O::completed},
        {"a step stopped by a cancel ends the run", 0, 0, -1, -1, {{0, 300}}, O::cancelled},
        {"a failed step ends the run", 0, -1, 1, -1, {{0, 300}, {1, 300}}, O::failed},
        {"a cancel during a step ends the run after it", 0, -1, -1, 1, {{0, 300}, {1, 300}}, O::cancelled},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordedProgress progress;
        std::vector<std::pair<int, int>> ran;
        StandInLock lock;
        lock.stored = c.stored;

        const auto outcome = UpgradeRun::maintain (
            c.stored, progress,
            [&] (int level) -> UpgradeCatalogue::MaintenanceStep
            {
                return [&, level] (UpgradeProgress&, int total)
                {
                    ran.push_back ({level, total});
                    // This step ends normally although Cancel was pressed, unlike the stopping
                    // step, which reports the cancel itself. Both must end the run as cancelled.
                    if (level == c.cancelDuringStep)
                        progress.cancelled = true;
                    return level == c.stoppingStep  ? StepOutcome::stopped
                           : level == c.failingStep ? StepOutcome::failed
                                                    : StepOutcome::done;
                };
            },
            &lock);

        EXPECT_EQ (outcome, c.expectedOutcome);
        EXPECT_EQ (ran, c.expectedSteps);
        EXPECT_EQ (progress.statuses.front(),
                   "Preparing for Database manteinance from version " + juce::String (c.stored) + " to version 3");
        EXPECT_EQ (progress.statuses.back() == "Finishing database manteinance", outcome == O::completed);
        // Only the count is checked here: one warning for a level out of range, none for a
        // cancelled or failed run.
        EXPECT_EQ (progress.warnings.size(), outcome == O::outOfRange ? 1u : 0u);
    }
}

// Another workstation's run holds the database's lock: the run says so and
// waits, then goes from the number that run left, or the user stops waiting
// and no step runs.
TEST (UpgradeRun, aRunWaitsForAnotherWorkstationsAndGoesOnFromWhereItLeftTheDatabase)
{
    using O = UpgradeRun::Outcome;
    struct Case
    {
        const char* name;
        bool maintenance;
        // The number the caller read before asking for the lock; it may be out of date by the time
        // the lock is taken.
        int read, busyTakes;
        // The number found under the lock decides. In the second case the run was started with 7
        // but finds 30, so its first step is 30 and not 7.
        std::optional<int> storedOnceTaken;
        bool cancelWhileWaiting;
        std::vector<int> expectedSteps;
        O expectedOutcome;
    } const cases[] = {
        {"upgrade: the other finished", false, 7, 3, 41, false, {}, O::doneElsewhere},
        {"upgrade: the other stopped half way",
         false,
         7,
         1,
         30,
         false,
         {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
         O::completed},
        {"upgrade: read 20 while the other finished", false, 20, 0, 41, false, {}, O::doneElsewhere},
        {"upgrade: the user stops waiting", false, 7, 1000, 7, true, {}, O::otherRunning},
        {"upgrade: the number cannot be read", false, 7, 0, std::nullopt, false, {}, O::failed},
        {"maintenance: the other finished", true, 0, 2, 3, false, {}, O::doneElsewhere},
        {"maintenance: the other stopped after one level", true, 0, 2, 1, false, {1, 2}, O::completed},
        {"maintenance: the user stops waiting", true, 0, 1000, 0, true, {}, O::otherRunning},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordedProgress progress;
        StandInLock lock;
        // The case that reads 20 has no busy try at all and still finds 41, so the number has to
        // be read again even when the lock was free at once.
        lock.busyTakes = c.busyTakes;
        lock.stored = c.storedOnceTaken;
        std::vector<int> ran;
        lock.whileWaiting = [&]
        {
            // The first two tries pass and the third presses Cancel. With 1000 busy tries the lock
            // is not reached before that, so the run must end by the flag.
            if (c.cancelWhileWaiting && lock.waits.size() > 2)
                progress.cancelled = true;
        };

        UpgradeRun::Outcome outcome;
        if (c.maintenance)
            outcome = UpgradeRun::maintain (
                c.read, progress,
                [&] (int level) -> UpgradeCatalogue::MaintenanceStep
                {
                    return [&, level] (UpgradeProgress&, int)
                    {
                        ran.push_back (level);
                        return StepOutcome::done;
                    };
                },
                &lock);
        else
            outcome = UpgradeRun::upgrade (
                c.read, progress,
                [&] (int from) -> UpgradeCatalogue::SchemaStep
                {
                    return [&, from]
                    {
                        ran.push_back (from);
                        return true;
                    };
                },
                &lock);

        EXPECT_EQ (outcome, c.expectedOutcome);
        EXPECT_EQ (ran, c.expectedSteps);
        // The first try does not wait; every later one waits at the server.
        ASSERT_FALSE (lock.waits.empty());
        EXPECT_EQ (lock.waits.front(), 0);
        for (size_t i = 1; i < lock.waits.size(); ++i)
            EXPECT_EQ (lock.waits[i], 1);
        // The notice about another run belongs to a busy first try; a lock that was free at once
        // must not show it.
        const bool waited = c.busyTakes > 0;
        EXPECT_EQ (std::find (progress.statuses.begin(), progress.statuses.end(), "UPGRADE_Status_OtherRun")
                       != progress.statuses.end(),
                   waited);
        // Neither waiting nor an unreadable number opens a warning window; the outcome alone tells
        // the caller.
        EXPECT_TRUE (progress.warnings.empty());
    }
}

// Outside the EU the text stays as it is, spaces and dashes included. Inside it, separators go and
// the registration decides on the prefix: a registered number gets it once, an unregistered one
// loses it, so " SI 123\r\n45678 " becomes "12345678". Greece takes EL and not its code GR. The
// prefix is matched in capitals, so "nl123" becomes "NLnl123".
TEST (TaxNumberRule, normalisesByRegistrationAndCountry)
{
    struct Case
    {
        const char* number;
        bool vat, eu;
        const char* code;
        const char* expected;
    } const cases[] = {
        {"", true, true, "SI", ""},
        {" SI 123\r\n45678 ", false, true, "SI", "12345678"},
        {"DE123", false, false, "US", "DE123"},
        {"12-34", true, false, "RS", "12-34"},
        {"U 123 456 78", true, true, "AT", "ATU12345678"},
        {"EL-094", true, true, "GR", "EL094"},
        {"NL123B01", true, true, "NL", "NL123B01"},
        {"123B01", true, true, "NL", "NL123B01"},
        {"nl123", true, true, "NL", "NLnl123"},
        {"SI 1234-5678", true, true, "SI", "SI12345678"},
        {"SI 1234", true, false, "", "SI 1234"},
    };

    // Number and country are added to the message because the cases have no names.
    for (const auto& c : cases)
        EXPECT_EQ (normaliseTaxNumber (juce::String::fromUTF8 (c.number), c.vat, c.eu, c.code),
                   juce::String (c.expected))
            << c.number << " / " << c.code;
}
