/*
 * Edits the menu of the combo box inside a choice row, which it finds among the row's child
 * components, and keeps each item's id at its choice index + 1.
 */
#include "ChoiceRowItems.h"

namespace
{
    juce::ComboBox* comboBoxOfRow (juce::ChoicePropertyComponent& row)
    {
        for (auto* child : row.getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                return box;
        return nullptr;
    }
} // namespace

void offerEmptyChoices (juce::ChoicePropertyComponent& row)
{
    auto* box = comboBoxOfRow (row);
    if (box == nullptr)
        return;

    // The row made one menu entry per choice, in choice order.
    int position = 0;
    for (juce::PopupMenu::MenuItemIterator it (*box->getRootMenu()); it.next(); ++position)
    {
        auto& item = it.getItem();
        // Menu entries and choices run in step, so position is also the choice index: with the
        // choices "A", "" and "B" the middle separator becomes an item with id 2.
        if (item.isSeparator && row.getChoices()[position].isEmpty())
        {
            item.isSeparator = false;
            item.isEnabled = true;
            item.itemID = position + 1;
            item.text = {};
        }
    }
}

void reloadChoiceItems (juce::ChoicePropertyComponent& row)
{
    // The first refresh makes the box with the items as they are now.
    auto* box = comboBoxOfRow (row);
    if (box == nullptr)
    {
        row.refresh();
        offerEmptyChoices (row);
        return;
    }

    // Clearing with a notification could reach the row's setIndex with no selection and overwrite
    // the chosen value.
    box->clear (juce::dontSendNotification);
    const auto& choices = row.getChoices();
    for (int i = 0; i < choices.size(); ++i)
    {
        if (choices[i].isNotEmpty())
            box->addItem (choices[i], i + 1);
        else
            box->addSeparator();
    }
    offerEmptyChoices (row);
    row.refresh();
}
