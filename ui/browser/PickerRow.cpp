/*
 * Runs the list window of a form row as a cycle of opening, reporting and reopening. launchSelect
 * and launchEdit declare the buttons and then call the row's openList; the window's exit value
 * comes back to changeListenerCallback, which takes the pick, switches the mode or forgets the
 * window. childWindow is the shared state: while it is set, showPicker only raises the window, and
 * it must be cleared before another list is opened.
 */
#include "PickerRow.h"

#include "PregledBaze.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/FrontKeeper.h"

#include <algorithm>

PickerRow::PickerRow (const char* logTag, bool closeWithRow, int answersThatDiffer)
    : tag (logTag), closesWithRow (closeWithRow), differences (answersThatDiffer)
{
}

PickerRow::~PickerRow()
{
    if (closesWithRow)
        closeList();
}

void PickerRow::showPicker (bool editing)
{
    if (auto* window = dynamic_cast<juce::Component*> (childWindow.get()))
        FrontKeeper::bringToFront (*window);
    else if (editing)
        launchEdit();
    else
        launchSelect();
}

void PickerRow::closeList()
{
    // Forgotten before it closes, so that a report the closing sends finds no window.
    if (auto* child = childWindow.get())
    {
        childWindow = nullptr;
        child->closeMW();
    }
}

void PickerRow::declareButtons (bool editing)
{
    // Starts from nothing, so that switching modes does not add up the buttons of both. Changes
    // made by dropButton, relabelButton or insertButtonAfter are lost here too, so they must
    // follow this call and precede openList.
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    if (editing)
    {
        addButton (TRANS ("Save"), exitSaved, true, false);
        addButton (TRANS ("Edit"), exitEdit, true, false);
        addButton (TRANS ("Delete"), WindowCommand::remove, true, false);
        addButton (TRANS ("Insert"), WindowCommand::insert, true, false);
    }
    else
    {
        addButton (TRANS ("Editing"), exitEdit, true, false);
        addButton (TRANS ("Select"), exitSelect, false, true);
    }
}

void PickerRow::dropButton (int command)
{
    std::erase_if (declarations, [command] (const ButtonDeclaration& b) { return b.command == command; });
}

void PickerRow::relabelButton (int command, const juce::String& label)
{
    for (auto& declaration : declarations)
        if (declaration.command == command)
            declaration.label = label;
}

void PickerRow::insertButtonAfter (int after, const juce::String& label, int command)
{
    auto at = std::find_if (declarations.begin(), declarations.end(),
                            [after] (const ButtonDeclaration& b) { return b.command == after; });
    ButtonDeclaration declaration;
    declaration.label = label;
    declaration.command = command;
    // Without a button of that command the new one goes last. With Close, Save, Edit declared,
    // inserting after exitSaved gives Close, Save, new, Edit.
    declarations.insert (at == declarations.end() ? at : at + 1, declaration);
}

void PickerRow::launchSelect()
{
    declareButtons (false);
    openList (false);
}

void PickerRow::launchEdit()
{
    declareButtons (true);
    openList (true);
}

bool PickerRow::takePick (MWindow& window)
{
    if ((differences & takesNoPick) != 0)
        return false;

    auto* list = dynamic_cast<PregledBaze*> (window.getWindowAction());
    auto* row = list != nullptr ? list->getSelectedRow() : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (tag, "WARNING: row pointer is empty");
        // True closes the window although nothing was delivered.
        return (differences & emptyPickClosesList) != 0;
    }
    deliverPick (*row, *list);
    return true;
}

void PickerRow::deliverPick (const juce::XmlElement&, PregledBaze&) {}

void PickerRow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    MostrelLog::write (tag, "doing action");
    auto* child = childWindow.get();
    // Reports of a window that has been forgotten or replaced are ignored.
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case exitSelect:
            MostrelLog::write (tag, "select action");
            // The pick is delivered while the window is open, since the row belongs to the list
            // inside it; closing first would leave the pointer dangling once the window is
            // deleted.
            if (!takePick (*child))
                return;
            MostrelLog::write (tag, "closing window");
            closeList();
            break;
        case exitEdit:
            MostrelLog::write (tag, "edit action");
            // The old window is forgotten first, which frees childWindow for the one that
            // launchEdit opens.
            closeList();
            launchEdit();
            break;
        case exitSaved:
            MostrelLog::write (tag, "save action");
            closeList();
            if ((differences & saveReopensEditing) != 0)
                launchEdit();
            else
                launchSelect();
            break;
        case exitClosed:
            // Only forgotten; closeMW is not called for a window that reports its own closing.
            childWindow = nullptr;
            break;
        default:
            break;
    }
}
