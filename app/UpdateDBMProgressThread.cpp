#include "UpdateDBMProgressThread.h"

UpdateDBMProgressThread::UpdateDBMProgressThread (int storedLevel, UpgradeRun::MaintenanceSteps steps)
    : UpgradeProgressThread ({"Database manteinance", "Database manteinance successful",
                              "Database manteinance cancelled", "Database manteinance failed", true},
                             [storedLevel, steps = std::move (steps)] (UpgradeProgress& progress)
                             { return UpgradeRun::maintain (storedLevel, progress, steps); })
{
}
