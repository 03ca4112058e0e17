#pragma once

#include "UpgradeProgressThread.h"

/**
    The schema upgrade behind a modal progress window: UpgradeRun::upgrade from
    the stored version, then a box "Database update successful", "... cancelled"
    or "... failed" (none when the database cannot be upgraded, since the run
    has already said so). Start-up reads getOutcome() afterwards.
*/
class UpdateDBProgressThread : public UpgradeProgressThread
{
public:
    /** Without a lock given, the run takes the database's own. */
    explicit UpdateDBProgressThread (int storedVersion, UpgradeRun::SchemaSteps steps = UpgradeCatalogue::schemaStep,
                                     UpgradeRunLock* lock = nullptr);
};
