#pragma once

#include "UpgradeProgressThread.h"

/**
    The data maintenance behind a modal progress window: UpgradeRun::maintain
    from the stored level, then a box "Database manteinance successful",
    "... cancelled" or "... failed". Cancel stops the step under way at its
    next check (the first step checks before each phase; the step then changes
    nothing) or after it.
*/
class UpdateDBMProgressThread : public UpgradeProgressThread
{
public:
    explicit UpdateDBMProgressThread (int storedLevel,
                                      UpgradeRun::MaintenanceSteps steps = UpgradeCatalogue::maintenanceStep,
                                      UpgradeRunLock* lock = nullptr);
};
