#include "DDVTableButtonPropertyComponent.h"

#include "PregledBazeDDV.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

DDVTableButtonPropertyComponent::DDVTableButtonPropertyComponent (const juce::String& label,
                                                                  const juce::String& buttonText,
                                                                  const juce::String& tableName,
                                                                  juce::Component* parent)
    : SpecialTableButtonPropertyComponent (label, buttonText, tableName, parent)
{
}

void DDVTableButtonPropertyComponent::buttonClicked()
{
    MostrelLog::write ("DDVTableButtonPropertyComponent::buttonClicked", "tukaj");
    if (bringWindowToFront())
        return;
    launchEdit();
    refresh();
}

void DDVTableButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("ddv_naslov_okna"), std::make_unique<PregledBazeDDV> (1),
                                               parentComponent.getComponent(), this);
}

void DDVTableButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Print"), 8, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("ddv_naslov_okna"), std::make_unique<PregledBazeDDV> (0),
                                               parentComponent.getComponent(), this);
}
