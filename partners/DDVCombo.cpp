/*
 * Edits the "ddvid" of a browser's row through a combo box in the table cell. refreshForCell
 * reuses or creates the combo and points it at a row; setRowAndColumn then shows that row's rate,
 * and comboBoxChanged writes a new choice back into the row. Item ids are the VAT id plus 1,
 * because a ComboBox keeps 0 for "nothing selected": rate 3 is item 4, and "Not selected" is item
 * 1.
 */
#include "DDVCombo.h"

#include "DDV.h"

#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    juce::String itemText (const DDV& table, int index)
    {
        return formatNumber (table.getStopnja (index), 1) + " - " + table.getLabel (index);
    }
} // namespace

DDVCombo::DDVCombo (PregledBaze& browser) : owner (browser)
{
    setEditableText (false);
    setSize (10, 24);

    if (DDV::getInstance() == nullptr)
    {
        MostrelLog::write ("DDVCombo::DDVCombo", "ERROR: ni singletona DDV");
        return;
    }

    // Without the table the constructor has already returned: listening stays false and
    // setRowAndColumn shows nothing.
    buildItems (0);
    addListener (this);
    listening = true;
}

DDVCombo::~DDVCombo()
{
    if (listening)
        removeListener (this);
}

void DDVCombo::buildItems (int extraID)
{
    clear (juce::dontSendNotification);
    // Names the deleted rate now in the list, 0 for none; setRowAndColumn compares against it to
    // decide on a rebuild.
    extraItemID = 0;

    auto* table = DDV::getInstance();
    if (table == nullptr)
        return;

    addItem (TRANS ("Not selected"), 1);
    for (int i = 0; i < table->getNumEntries(); ++i)
        if (table->isActive (i))
            addItem (itemText (*table, i), table->getID (i) + 1);

    const int extra = table->indexOfID (extraID);
    if (extraID > 0 && extra >= 0 && !table->isActive (extra))
    {
        addItem (itemText (*table, extra), extraID + 1);
        extraItemID = extraID;
    }
}

void DDVCombo::setRowAndColumn (int newRow, int newColumn)
{
    row = newRow;
    column = newColumn;

    if (!listening)
        return;

    if (owner.getNumRows() == 0)
    {
        MostrelLog::write ("DDVCombo::setRowAndColumn", "ni podatkov");
        return;
    }

    auto* element = owner.getRow (row);
    if (element == nullptr)
    {
        MostrelLog::write ("DDVCombo::setRowAndColumn", "ni vrstice");
        return;
    }

    const int ddvid = element->getIntAttribute ("ddvid", 0);

    // A deleted rate is offered only to the row that still names it.
    auto* table = DDV::getInstance();
    const int index = table != nullptr ? table->indexOfID (ddvid) : -1;
    // A row with deleted rate 4 wants 4 as the extra item; the next row, with an active rate,
    // wants 0 and the list is rebuilt without it. Rows with equal needs share the list.
    const int wantedExtra = index >= 0 && !table->isActive (index) ? ddvid : 0;
    if (wantedExtra != extraItemID)
        buildItems (wantedExtra);

    setSelectedId (ddvid + 1, juce::sendNotificationAsync);
}

DDVCombo* DDVCombo::refreshForCell (juce::Component* existing, PregledBaze& browser, int row, int column)
{
    auto* combo = dynamic_cast<DDVCombo*> (existing);
    if (combo == nullptr || &combo->owner != &browser)
    {
        // The table leaves an unsuitable component to this call to delete; null is fine here. The
        // one returned belongs to the table.
        delete existing;
        combo = new DDVCombo (browser);
    }
    combo->setRowAndColumn (row, column);
    return combo;
}

bool DDVCombo::keyPressed (const juce::KeyPress& key)
{
    // A ComboBox would change its choice on an arrow key; returning false passes the key on to the
    // parent component.
    if (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::upKey)
        || key.isKeyCode (juce::KeyPress::rightKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        MostrelLog::write ("DDVCombo::keyPressed", "not consuming this key");
        return false;
    }
    return juce::ComboBox::keyPressed (key);
}

void DDVCombo::comboBoxChanged (juce::ComboBox*)
{
    // No item: the row names a rate that was not loaded; its id stays.
    const int selected = getSelectedId();
    if (selected == 0)
        return;

    auto* element = owner.getRow (row);
    if (element == nullptr)
        return;

    const int ddvid = selected - 1;
    // The notification sent by setRowAndColumn also arrives here and finds the id already in the
    // row, so merely showing a row does not mark it modified.
    if (element->getIntAttribute ("ddvid", 0) == ddvid)
        return;

    element->setAttribute ("ddvid", ddvid);
    element->setAttribute ("DDV", getText());
    MySQLtoXml::setModified (element);
    owner.updateTableContent();
}
