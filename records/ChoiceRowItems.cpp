#include "ChoiceRowItems.h"

void offerEmptyChoices (juce::ChoicePropertyComponent& row)
{
    juce::ComboBox* box = nullptr;
    for (auto* child : row.getChildren())
        if ((box = dynamic_cast<juce::ComboBox*> (child)) != nullptr)
            break;
    if (box == nullptr)
        return;

    // The row made one menu entry per choice, in choice order.
    int position = 0;
    for (juce::PopupMenu::MenuItemIterator it (*box->getRootMenu()); it.next(); ++position)
    {
        auto& item = it.getItem();
        if (item.isSeparator && row.getChoices()[position].isEmpty())
        {
            item.isSeparator = false;
            item.isEnabled = true;
            item.itemID = position + 1;
            item.text = {};
        }
    }
}
