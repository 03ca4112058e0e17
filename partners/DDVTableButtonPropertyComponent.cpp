/*
 * Opens the VAT-rate browser from a button in a form row. The constructor sets the mode in fields
 * inherited from the base class, and openList() builds the browser and launches its window.
 */
#include "DDVTableButtonPropertyComponent.h"

#include "PregledBazeDDV.h"

#include "ui/windows/MostrelWindow.h"

DDVTableButtonPropertyComponent::DDVTableButtonPropertyComponent (const juce::String& label,
                                                                  const juce::String& buttonText,
                                                                  const juce::String& tableName,
                                                                  juce::Component* parent)
    : SpecialTableButtonPropertyComponent (label, buttonText, tableName, parent)
{
    // The button opens the rates for editing at once.
    editable = 1;
    listStoresEachEdit = true;
}

void DDVTableButtonPropertyComponent::openList (bool editing)
{
    // The flag becomes the browser's mode, 1 for editing and 0 otherwise. The browser is handed
    // over as a unique_ptr, so this row keeps just childWindow.
    childWindow =
        MostrelWindow::launchNormal (TRANS ("ddv_naslov_okna"), std::make_unique<PregledBazeDDV> (editing ? 1 : 0),
                                     parentComponent.getComponent(), this);
}
