#pragma once

#include "UpgradeCatalogue.h"

class UpgradeProgress;

/**
    The data maintenance steps: each repairs stored data of an older form and
    raises the maintenance level by one, all of its changes and the new level in
    one transaction. A step that stops (a refused statement, or a cancel that the
    first step watches for) leaves every row and the level as they were.

    Call them on the maintenance run's worker thread, in order of level.
*/

/** Vessel-wine article links refreshed, account numbers cleaned, home partners'
    names and addresses tidied and split, VAT registration flags cleaned. Reports
    progress and stops before a phase when the run is asked to stop. `total` is
    the divisor of its phase progress (100 for every level the run still has to
    go). */
StepOutcome manteinance_from_0_to_1 (UpgradeProgress& progress, int total);

/** The red and blue bytes of the variety colours change places. */
StepOutcome manteinance_from_1_to_2();

/** The active partners' tax numbers rewritten in their country's normal form;
    reports progress per partner and never stops early. */
StepOutcome manteinance_from_2_to_3 (UpgradeProgress& progress);
