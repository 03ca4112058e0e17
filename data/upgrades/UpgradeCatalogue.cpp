/*
 * Maps a stored version or level to the function that raises it by one. The two lookups are
 * separate number ranges, one for the schema and one for the data maintenance, and neither runs
 * anything itself. A caller gets one step per call, so a chain of upgrades comes from asking again
 * with the next number.
 */
#include "UpgradeCatalogue.h"

#include "EarlySchemaSteps.h"
#include "MaintenanceSteps.h"
#include "UpgradeSteps.h"

// The key is the version the database has now, not the one it will reach: 16 gives
// update_from_16_to_17. A new step needs its own case here to be found.
UpgradeCatalogue::SchemaStep UpgradeCatalogue::schemaStep (int fromVersion)
{
    switch (fromVersion)
    {
        case 2:
            return update_from_2_to_3;
        case 3:
            return update_from_3_to_4;
        case 4:
            return update_from_4_to_5;
        case 5:
            return update_from_5_to_6;
        case 7:
            return update_from_7_to_8;
        case 8:
            return update_from_8_to_9;
        case 9:
            return update_from_9_to_10;
        case 10:
            return update_from_10_to_11;
        case 11:
            return update_from_11_to_12;
        case 12:
            return update_from_12_to_13;
        case 13:
            return update_from_13_to_14;
        case 14:
            return update_from_14_to_15;
        case 15:
            return update_from_15_to_16;
        case 16:
            return update_from_16_to_17;
        case 17:
            return update_from_17_to_18;
        case 18:
            return update_from_18_to_19;
        case 19:
            return update_from_19_to_20;
        case 20:
            return update_from_20_to_21;
        case 21:
            return update_from_21_to_22;
        case 22:
            return update_from_22_to_23;
        case 23:
            return update_from_23_to_24;
        case 24:
            return update_from_24_to_25;
        case 25:
            return update_from_25_to_26;
        case 26:
            return update_from_26_to_27;
        case 27:
            return update_from_27_to_28;
        case 28:
            return update_from_28_to_29;
        case 29:
            return update_from_29_to_30;
        case 30:
            return update_from_30_to_31;
        case 31:
            return update_from_31_to_32;
        case 32:
            return update_from_32_to_33;
        case 33:
            return update_from_33_to_34;
        case 34:
            return update_from_34_to_35;
        case 35:
            return update_from_35_to_36;
        case 36:
            return update_from_36_to_37;
        case 37:
            return update_from_37_to_38;
        case 38:
            return update_from_38_to_39;
        case 39:
            return update_from_39_to_40;
        case 40:
            return update_from_40_to_41;
        default:
            // A number without a case, such as 41, gives an empty step, which the caller has to
            // test for before calling.
            return {};
    }
}

// All maintenance steps are handed out with the same parameters, the progress and the total.
UpgradeCatalogue::MaintenanceStep UpgradeCatalogue::maintenanceStep (int fromLevel)
{
    switch (fromLevel)
    {
        case 0:
            return manteinance_from_0_to_1;
        case 1:
            // The lambda fits a function without parameters to the common signature by dropping
            // both arguments; the next case passes on the progress and drops only the total.
            return [] (UpgradeProgress&, int) { return manteinance_from_1_to_2(); };
        case 2:
            return [] (UpgradeProgress& progress, int) { return manteinance_from_2_to_3 (progress); };
        default:
            // Level 3 ends up here, as no step starts from it.
            return {};
    }
}
