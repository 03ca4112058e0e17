/*
 * Lets the user pick the workstation's register and keeps the choice in two settings, its label
 * and its id. openList shows the register table, deliverPick writes the chosen row to the
 * settings, and getButtonText reads the label from there on each call.
 */
#include "BlagajnaButtonPropertyComponent.h"
#include "PregledBazeBlagajna.h"

#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

BlagajnaButtonPropertyComponent::BlagajnaButtonPropertyComponent (juce::Component* parent)
    : TableButtonPropertyComponent (TRANS ("Blagajna"), "blagajna", parent, 0)
{
    listStoresEachEdit = true;
    refresh();
}

juce::String BlagajnaButtonPropertyComponent::getButtonText() const
{
    const auto label = SettingsStore::current().getValue (InvoiceSettingKeys::blagajna);
    return label.isNotEmpty() ? label : TRANS ("Click to select...");
}

// Premises -1 stands for every register and is passed only for editing. A negative stored id is
// raised to 0, so it can't open the choosing list unfiltered.
void BlagajnaButtonPropertyComponent::openList (bool editing)
{
    // A register outside the workstation's premises is refused at start-up,
    // so the choosing list never offers one, not even while no premises is
    // chosen (premises 0 has no registers).
    const int premises =
        editing ? -1 : juce::jmax (0, SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId, 0));
    auto* parent = parentComponent.getComponent();
    childWindow = MostrelWindow::launchNormal (
        TRANS ("blagajna"), std::make_unique<PregledBazeBlagajna> (editing ? 1 : 0, parent, premises), parent, this);
}

void BlagajnaButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    auto& settings = SettingsStore::current();
    // Label and id come from the same row and must change together. The refresh follows both
    // writes, so that the button shows the new label.
    settings.setValue (InvoiceSettingKeys::blagajna, row.getStringAttribute ("oznaka"));
    settings.setValue (WarehouseSettingKeys::blagajnaid, row.getIntAttribute ("id", 0));
    refresh();
}
