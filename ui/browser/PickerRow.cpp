#include "PickerRow.h"

#include "PregledBaze.h"

#include "data/MostrelLog.h"

PickerRow::PickerRow (const char* logTag) : tag (logTag) {}

void PickerRow::showPicker()
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        window->toFront (true);
    else
        launchSelect();
}

void PickerRow::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    addButton (TRANS ("Editing"), exitEdit, true, false);
    addButton (TRANS ("Select"), exitSelect, false, true);
    openList (false);
}

void PickerRow::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    addButton (TRANS ("Save"), exitSaved, true, false);
    addButton (TRANS ("Edit"), exitEdit, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    openList (true);
}

void PickerRow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write (tag, "doing action");
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case exitSelect:
        {
            MostrelLog::write (tag, "select action");
            auto* list = dynamic_cast<PregledBaze*> (child->getWindowAction());
            auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }
            deliverPick (*row, *list);
            MostrelLog::write (tag, "closing window");
            childWindow = nullptr;
            child->closeMW();
            break;
        }
        case exitEdit:
            MostrelLog::write (tag, "edit action");
            childWindow = nullptr;
            child->closeMW();
            launchEdit();
            break;
        case exitSaved:
            MostrelLog::write (tag, "save action");
            childWindow = nullptr;
            child->closeMW();
            launchSelect();
            break;
        case exitClosed:
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
