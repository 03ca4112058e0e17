#include "SpecialTableButtonPropertyComponent.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"
#include "ui/browser/SpecialPregledBaze.h"

SpecialTableButtonPropertyComponent::SpecialTableButtonPropertyComponent (const juce::String& propertyName,
                                                                          const juce::String& text,
                                                                          const juce::String& table,
                                                                          juce::Component* parent)
    : TableButtonPropertyComponent (propertyName, table, parent, 0), buttonText (text)
{
    refresh();
}

void SpecialTableButtonPropertyComponent::buttonClicked()
{
    MostrelLog::write ("SpecialTableButtonPropertyComponent::buttonClicked", "tukaj");
    if (bringWindowToFront())
        return;
    launchSelect();
    refresh();
}

juce::String SpecialTableButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SpecialTableButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Print"), 8, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    auto browser = std::make_unique<SpecialPregledBaze> ("SELECT * FROM " + tableName + " WHERE active=1", 0);
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}

void SpecialTableButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);

    auto browser = std::make_unique<SpecialPregledBaze> ("SELECT * FROM " + tableName + " WHERE active=1", 1);
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}
