#include "DrzavaTableButtonPropertyComponent.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

DrzavaTableButtonPropertyComponent::DrzavaTableButtonPropertyComponent (const juce::String& label,
                                                                        const juce::String& text,
                                                                        const juce::String& tableName,
                                                                        juce::Component* parent, int mode)
    : SpecialTableButtonPropertyComponent (label, text, tableName, parent), editMode (mode)
{
}

void DrzavaTableButtonPropertyComponent::buttonClicked()
{
    MostrelLog::write ("DrzavaTableButtonPropertyComponent::buttonClicked", "tukaj");
    if (bringWindowToFront())
        return;

    if (editMode != 0)
        launchEdit();
    else
        launchSelect();
    refresh();
}

void DrzavaTableButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("drzava_naslov_okna"), std::make_unique<PregledBazeDrzava> (1),
                                               parentComponent.getComponent(), this);
}

void DrzavaTableButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Print"), 8, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (TRANS ("drzava_naslov_okna"), std::make_unique<PregledBazeDrzava> (0),
                                               parentComponent.getComponent(), this);
}

void DrzavaTableButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() != 7)
    {
        // Close forgets the window, Editing and Save switch between the
        // choosing and the editing window, as every picker row does.
        TableButtonPropertyComponent::changeListenerCallback (source);
        return;
    }

    auto* browser = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write ("DrzavaTableButtonPropertyComponent::changeListenerCallback",
                           "WARNING: row pointer is empty");
        return;
    }

    setIDN (drzava::fromXml (row), 1);
    childWindow = nullptr;
    child->closeMW();
}

void DrzavaTableButtonPropertyComponent::setIDN (const drzava& record, int which)
{
    PregledBazeDrzava::Listener::setIDN (record, which);
    buttonText = record.ime;
    refresh();
}
