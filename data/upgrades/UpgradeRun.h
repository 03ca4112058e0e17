#pragma once

#include "UpgradeCatalogue.h"

#include <juce_core/juce_core.h>

class UpgradeProgress;
class UpgradeRunLock;

/**
    The two runs that bring an older database forward: the schema upgrade from
    the stored version to UpgradeCatalogue::currentVersion and the data
    maintenance from the stored level to UpgradeCatalogue::currentLevel. Each
    calls its steps one after the other, reporting to the window it runs behind.

    The chain stops at the first step that does not reach its number (the
    database then stays at the number that step started from) and after any
    step during which the user asked to stop; a step that has begun always runs
    to its end. No step leaves version 6: a database at 6 or lower, or one that
    reaches 6, cannot be brought further by this program.

    One run per database at a time: a run holds the database's run lock
    (UpgradeRunLock) from before its first step to its end, and while another
    workstation's run holds it, it says so and waits, or ends as otherRunning
    when the user stops it. Under the lock it reads the stored number again
    and goes from there: a run that waited finds the database where the other
    left it, and one it finds current runs nothing and says so. A stored
    version of 0 or below (a level below 0) is no number the program knows:
    the run names it and runs nothing.

    Window-free, so the logic runs in tests without a display. Call on the run's
    worker thread.
*/
class UpgradeRun
{
public:
    enum class Outcome
    {
        completed,     ///< every step ran; the database is at the current number
        cancelled,     ///< the user stopped the chain between steps
        failed,        ///< a step stopped at a refused statement
        cannotUpgrade, ///< the database is at (or reached) a version the program cannot leave
        doneElsewhere, ///< another workstation's run brought the database to the current number; none ran here
        otherRunning,  ///< the user stopped waiting for another workstation's run; no step ran here
        outOfRange     ///< the stored number is none the program knows (the run said so); no step ran
    };

    using SchemaSteps = std::function<UpgradeCatalogue::SchemaStep (int fromVersion)>;
    using MaintenanceSteps = std::function<UpgradeCatalogue::MaintenanceStep (int fromLevel)>;

    /** The schema upgrade from the stored version (as start-up read it; the
        run reads it again under the lock). Without a lock given, the run takes
        the configured database's own (DatabaseRunLock). */
    static Outcome upgrade (int storedVersion, UpgradeProgress& progress,
                            const SchemaSteps& steps = UpgradeCatalogue::schemaStep, UpgradeRunLock* lock = nullptr);

    /** The data maintenance from the stored level, locked as upgrade() is. */
    static Outcome maintain (int storedLevel, UpgradeProgress& progress,
                             const MaintenanceSteps& steps = UpgradeCatalogue::maintenanceStep,
                             UpgradeRunLock* lock = nullptr);
};
