/*
 * Keeps one business premises on a form row's button. Both constructors and a pick from the list
 * go through show(), which sets the button text and slot 1 together, so the two can't disagree.
 * After a pick the target, if it listens, is handed the record that show() has just stored.
 */
#include "PoslovniprostorButtonPropertyComponent.h"
#include "PregledBazeProstor.h"

#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // An unset id reads as 0, yet show() turns it into -1 when no label is stored.
    fubprem storedPremises()
    {
        const auto& settings = SettingsStore::current();
        fubprem record (settings.getIntValue (WarehouseSettingKeys::oznakappId, 0),
                        settings.getValue (InvoiceSettingKeys::oznakapp));
        record.active = true;
        return record;
    }
} // namespace

PoslovniprostorButtonPropertyComponent::PoslovniprostorButtonPropertyComponent (juce::Component* parent,
                                                                                juce::Component* targetComponent)
    : TableButtonPropertyComponent (TRANS ("Poslovni prostor"), "fubprem", parent, 0), ProstorListener (1),
      target (targetComponent)
{
    listStoresEachEdit = true;
    show (storedPremises());
}

PoslovniprostorButtonPropertyComponent::PoslovniprostorButtonPropertyComponent (juce::Component* parent,
                                                                                const juce::String& label,
                                                                                int premisesId,
                                                                                juce::Component* targetComponent)
    : TableButtonPropertyComponent (TRANS ("Poslovni prostor"), "fubprem", parent, 0), ProstorListener (1),
      target (targetComponent)
{
    listStoresEachEdit = true;
    show (fubprem (premisesId, label));
}

// The label, not the id, decides whether a premises counts as chosen: id 7 with an empty label is
// stored as id -1 and shows the prompt.
void PoslovniprostorButtonPropertyComponent::show (const fubprem& chosen)
{
    auto record = chosen;
    if (record.oznakapp.isEmpty())
    {
        record.id = -1;
        buttonText = TRANS ("Click to select...");
    }
    else
    {
        buttonText = record.oznakapp;
    }
    // refresh() comes last, so a redraw that asks getButtonText() gets the new text.
    ProstorListener::setProstorIDN (record, 1);
    refresh();
}

juce::String PoslovniprostorButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void PoslovniprostorButtonPropertyComponent::openList (bool editing)
{
    childWindow =
        MostrelWindow::launchNormal (TRANS ("Poslovni prostor"), std::make_unique<PregledBazeProstor> (editing ? 1 : 0),
                                     parentComponent.getComponent(), this);
}

// show() must run first, since getProstor() then returns the record with the empty-label rule
// applied. Once the target is deleted its SafePointer gives null, the cast stays null and only the
// row keeps the pick.
void PoslovniprostorButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    show (fubprem (row));
    if (auto* listener = dynamic_cast<ProstorListener*> (target.getComponent()))
        listener->setProstorIDN (getProstor(), 1);
}
