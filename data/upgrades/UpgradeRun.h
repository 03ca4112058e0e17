#pragma once

#include "UpgradeCatalogue.h"

#include <juce_core/juce_core.h>

class UpgradeProgress;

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

    Window-free, so the logic runs in tests without a display. Call on the run's
    worker thread.
*/
class UpgradeRun
{
public:
    enum class Outcome
    {
        completed,    ///< every step ran; the database is at the current number
        cancelled,    ///< the user stopped the chain between steps
        failed,       ///< a step stopped at a refused statement
        cannotUpgrade ///< the database is at (or reached) a version the program cannot leave
    };

    using SchemaSteps = std::function<UpgradeCatalogue::SchemaStep (int fromVersion)>;
    using MaintenanceSteps = std::function<UpgradeCatalogue::MaintenanceStep (int fromLevel)>;

    /** The schema upgrade from the stored version. */
    static Outcome upgrade (int storedVersion, UpgradeProgress& progress,
                            const SchemaSteps& steps = UpgradeCatalogue::schemaStep);

    /** The data maintenance from the stored level. */
    static Outcome maintain (int storedLevel, UpgradeProgress& progress,
                             const MaintenanceSteps& steps = UpgradeCatalogue::maintenanceStep);
};
