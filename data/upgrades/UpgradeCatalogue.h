#pragma once

#include <functional>

class UpgradeProgress;

/** How a step ended: it reached its number, it stopped at a cancel, or it
    stopped at a refused statement. */
enum class StepOutcome
{
    done,
    stopped,
    failed
};

/**
    The numbers the program works with and the step that leaves each older one.
*/
struct UpgradeCatalogue
{
    static constexpr int currentVersion = 41;
    static constexpr int currentLevel = 3;

    /** Brings the database from its version to the next: true when it did. */
    using SchemaStep = std::function<bool()>;

    /** Brings the data from its level to the next, reporting to the run; `total`
        is 100 for every level the run has to go. */
    using MaintenanceStep = std::function<StepOutcome (UpgradeProgress&, int total)>;

    /** The step from that version, or an empty function when the program has
        none (no step leaves version 6). */
    static SchemaStep schemaStep (int fromVersion);

    /** The maintenance step from that level, or an empty function. */
    static MaintenanceStep maintenanceStep (int fromLevel);
};
