/*
 * Keeps a default wine variety in the settings. The slot selects texts and a pair of keys; the
 * constructor loads the stored pair and sends it through setIDN(), the same path a new choice
 * takes.
 */
#include "DefaultSortaPropertyComponent.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeSettingKeys.h"

namespace
{
    bool isWhite (int slot)
    {
        // Any slot other than 1 is treated as red.
        return slot == 1;
    }
} // namespace

DefaultSortaPropertyComponent::DefaultSortaPropertyComponent (int rowSlot, juce::Component* parent)
    : SortaButtonPropertyComponent (
        TRANS ("Izberi sorto"),
        isWhite (rowSlot) ? TRANS ("Belo brez oznake sorte") : TRANS ("Rdece brez oznake sorte"), parent, rowSlot),
      idKey (isWhite (rowSlot) ? UpgradeSettingKeys::beloBrezOznakeId : UpgradeSettingKeys::rdeceBrezOznakeId),
      nameKey (isWhite (rowSlot) ? UpgradeSettingKeys::beloBrezOznakeSorta : UpgradeSettingKeys::rdeceBrezOznakeSorta)
{
    auto& settings = SettingsStore::current();
    sorta stored;
    stored.id = settings.getIntValue (idKey, 0);
    stored.sorta = settings.getValue (nameKey, {});
    // In a constructor this call reaches this class's own setIDN(), which needs idKey and nameKey;
    // both are already initialised here.
    setIDN (stored);
}

void DefaultSortaPropertyComponent::setIDN (const sorta& record)
{
    // The base call comes first because the lines below store the inherited chosen, not the record
    // passed in.
    SortaButtonPropertyComponent::setIDN (record);

    auto& settings = SettingsStore::current();
    settings.setValue (idKey, chosen.id);
    settings.setValue (nameKey, chosen.sorta);
}
