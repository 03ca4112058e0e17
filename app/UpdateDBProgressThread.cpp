/*
 * Makes UpgradeRun::upgrade the work of a progress window; the steps are moved into the work,
 * while the lock stays the caller's.
 */
#include "UpdateDBProgressThread.h"

UpdateDBProgressThread::UpdateDBProgressThread (int storedVersion, UpgradeRun::SchemaSteps steps, UpgradeRunLock* lock)
    : UpgradeProgressThread (
        {"Database update", "Database update successful", "Database update cancelled", "Database update failed", false},
        [storedVersion, steps = std::move (steps), lock] (UpgradeProgress& progress)
        { return UpgradeRun::upgrade (storedVersion, progress, steps, lock); })
{
}
