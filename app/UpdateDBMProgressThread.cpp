/*
 * Makes UpgradeRun::maintain the work of a progress window; the closing true lets a cannotUpgrade
 * outcome show the failure box, and a lock passed in must outlive the run.
 */
#include "UpdateDBMProgressThread.h"

UpdateDBMProgressThread::UpdateDBMProgressThread (int storedLevel, UpgradeRun::MaintenanceSteps steps,
                                                  UpgradeRunLock* lock)
    : UpgradeProgressThread ({"Database manteinance", "Database manteinance successful",
                              "Database manteinance cancelled", "Database manteinance failed", true},
                             [storedLevel, steps = std::move (steps), lock] (UpgradeProgress& progress)
                             { return UpgradeRun::maintain (storedLevel, progress, steps, lock); })
{
}
