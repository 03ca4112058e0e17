#include "TableButtonPropertyComponent.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

TableButtonPropertyComponent::TableButtonPropertyComponent (const juce::String& propertyName, const juce::String& table,
                                                            juce::Component* parent, int editableFlag)
    : MostrelButtonPropertyComponent (propertyName), parentComponent (parent), tableName (table),
      editable (editableFlag)
{
    refresh();
}

TableButtonPropertyComponent::~TableButtonPropertyComponent()
{
    // The picker belongs to this row: a row that goes (its form closed or
    // rebuilt) takes its picker with it; the setup then stops listening to it.
    if (auto* open = childWindow.get())
        open->closeMW();
}

bool TableButtonPropertyComponent::bringWindowToFront()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        window->toFront (true);
        return true;
    }
    return false;
}

void TableButtonPropertyComponent::buttonClicked()
{
    if (bringWindowToFront())
        return;

    if (editable != 0)
        launchEdit();
    else
        launchSelect();
    refresh();
}

juce::String TableButtonPropertyComponent::getButtonText() const
{
    return tableName;
}

void TableButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);

    auto browser = std::make_unique<PregledBaze> ("SELECT * FROM " + tableName, 0, ColumnSpec());
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}

void TableButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);

    auto browser = std::make_unique<PregledBaze> ("SELECT * FROM " + tableName, 1, ColumnSpec());
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}

void TableButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (callback_exitValueIs (source, 1, 0))
        MostrelLog::write ("TableButtonPropertyComponent::changeListenerCallback",
                           "OK callback received **************************");
    else if (callback_exitValueIs (source, 6, 0))
        MostrelLog::write ("TableButtonPropertyComponent::changeListenerCallback",
                           "INSERT callback received **********************");
    else if (callback_exitValueIs (source, 0, 0))
        ; // the window closes by itself and is forgotten
    else if (callback_exitValueIs (source, 3, 0))
        launchEdit();
    else if (callback_exitValueIs (source, 4, 0))
        launchSelect();
}
