#include "UpgradeCatalogue.h"

#include "MaintenanceSteps.h"
#include "UpgradeSteps.h"

UpgradeCatalogue::SchemaStep UpgradeCatalogue::schemaStep (int fromVersion)
{
    switch (fromVersion)
    {
        case 28: return update_from_28_to_29;
        case 29: return update_from_29_to_30;
        case 30: return update_from_30_to_31;
        case 31: return update_from_31_to_32;
        case 32: return update_from_32_to_33;
        case 33: return update_from_33_to_34;
        case 34: return update_from_34_to_35;
        case 35: return update_from_35_to_36;
        case 36: return update_from_36_to_37;
        default: return {};
    }
}

UpgradeCatalogue::MaintenanceStep UpgradeCatalogue::maintenanceStep (int fromLevel)
{
    switch (fromLevel)
    {
        case 0: return manteinance_from_0_to_1;
        case 1: return [] (UpgradeProgress&, int) { return manteinance_from_1_to_2(); };
        case 2: return [] (UpgradeProgress& progress, int) { return manteinance_from_2_to_3 (progress); };
        default: return {};
    }
}
