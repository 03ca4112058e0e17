/*
 * Opens the base class's picker over a narrower list: openList puts a SpecialPregledBaze on a
 * filtered query into the child window, and declareButtons extends the button set that the base
 * declares.
 */
#include "SpecialTableButtonPropertyComponent.h"

#include "ui/windows/MostrelWindow.h"
#include "ui/browser/SpecialPregledBaze.h"

SpecialTableButtonPropertyComponent::SpecialTableButtonPropertyComponent (const juce::String& propertyName,
                                                                          const juce::String& text,
                                                                          const juce::String& table,
                                                                          juce::Component* parent, int differences)
    : TableButtonPropertyComponent (propertyName, table, parent, 0, differences), buttonText (text)
{
    // Virtual calls made while the base constructor ran still reached the base's getButtonText, so
    // the row is refreshed again now that buttonText is set.
    refresh();
}

juce::String SpecialTableButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void SpecialTableButtonPropertyComponent::declareButtons (bool editing)
{
    // The base goes first, because Print is placed behind exitClosed, which has to be declared by
    // then.
    TableButtonPropertyComponent::declareButtons (editing);
    if (!editing)
        insertButtonAfter (exitClosed, TRANS ("Print"), 8);
}

void SpecialTableButtonPropertyComponent::openList (bool editing)
{
    auto browser =
        std::make_unique<SpecialPregledBaze> ("SELECT * FROM " + tableName + " WHERE active=1", editing ? 1 : 0);
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}
