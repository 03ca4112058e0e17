/*
 * Ties a form button to a table list in a child window. A click goes to showPicker with the
 * editing flag from the constructor; the buttons and the list for that mode come from
 * declareButtons and openList, which derived rows override.
 */
#include "TableButtonPropertyComponent.h"

#include "ui/windows/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

TableButtonPropertyComponent::TableButtonPropertyComponent (const juce::String& propertyName, const juce::String& table,
                                                            juce::Component* parent, int editableFlag, int differences)
    : MostrelButtonPropertyComponent (propertyName),
      PickerRow ("TableButtonPropertyComponent::changeListenerCallback", true, differences), parentComponent (parent),
      tableName (table), editable (editableFlag)
{
    refresh();
}

void TableButtonPropertyComponent::buttonClicked()
{
    showPicker (editable != 0);
    refresh();
}

juce::String TableButtonPropertyComponent::getButtonText() const
{
    return tableName;
}

void TableButtonPropertyComponent::declareButtons (bool editing)
{
    // The base's buttons are declared first and then adjusted. In the select window they stay as
    // the base made them.
    PickerRow::declareButtons (editing);
    if (editing && listStoresEachEdit)
    {
        // Each edit is stored at once, so a row just added can be picked here.
        dropButton (exitSaved);
        insertButtonAfter (exitClosed, TRANS ("Select"), exitSelect);
    }
    else if (editing)
        relabelButton (exitClosed, TRANS ("Cancel"));
}

void TableButtonPropertyComponent::openList (bool editing)
{
    // The mode is 1 for the editable list and 0 for selecting. The window receives the browser by
    // move, so the pointer here is empty afterwards.
    auto browser = std::make_unique<PregledBaze> ("SELECT * FROM " + tableName, editing ? 1 : 0, ColumnSpec());
    childWindow = MostrelWindow::launchNormal (tableName, std::move (browser), parentComponent.getComponent(), this);
}
