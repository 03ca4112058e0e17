/*
 * Connects a combo in a table cell with the browser row behind it. The combo remembers the row's
 * number, not its element, and asks the browser for the element each time. refreshForCell() binds
 * it and shows the row's unit; a choice by the user arrives in comboBoxChanged(), which writes to
 * the row. Item ids are one above the unit ids because JUCE reserves id 0 for no selection.
 */
#include "EnotaCombo.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    const char* const allUnitsQuery = "SELECT * FROM enota";
}

EnotaCombo::EnotaCombo (PregledBaze& browser) : juce::ComboBox (juce::String()), owner (browser)
{
    setSize (10, 24);
    {
        SQLtoXml data;
        if (data.sqlQueryDirect (allUnitsQuery) != nullptr)
            for (auto* unit : data.getRows())
                addItem (unit->getStringAttribute ("oznaka").trim(), unit->getStringAttribute ("id").getIntValue() + 1);
    }
    setEditableText (false);
    addListener (this);
}

EnotaCombo::~EnotaCombo()
{
    removeListener (this);
}

void EnotaCombo::setRowAndColumn (int newRow, int newColumn)
{
    row = newRow;
    column = newColumn;
    MostrelLog::writeFormatted ("EnotaCombo::setRowAndColumn", "row:%d column:%d", row, column);

    // The change this sends comes back to comboBoxChanged, which sees the
    // row's own unit and writes nothing.
    if (auto* element = owner.getRow (row))
        setSelectedId (element->getStringAttribute ("enotaid").getIntValue() + 1, juce::sendNotificationAsync);
}

EnotaCombo* EnotaCombo::refreshForCell (juce::Component* existing, PregledBaze& browser, int row, int column)
{
    auto* combo = dynamic_cast<EnotaCombo*> (existing);
    if (combo == nullptr || &combo->owner != &browser)
    {
        // A cell without a component passes null, which delete ignores. A combo of another browser
        // is not reused, since its owner reference cannot be rebound.
        delete existing;
        combo = new EnotaCombo (browser);
    }
    combo->setRowAndColumn (row, column);
    return combo;
}

void EnotaCombo::comboBoxChanged (juce::ComboBox*)
{
    const int selected = getSelectedId();
    auto* element = owner.getRow (row);
    // The selected id is 0 when the row's unit is not among the items, so such a row keeps its
    // stored unit.
    if (element == nullptr || selected == 0)
        return;
    // A row with enotaid 4 matches item id 5 and stops here. This also ends the round trip when
    // the refresh below binds the combo again.
    if (selected == element->getStringAttribute ("enotaid").getIntValue() + 1)
        return;

    element->setAttribute ("enotaid", selected - 1);
    element->setAttribute ("enota", getText());
    MySQLtoXml::setModified (element);
    owner.updateTableContent();
}
