/*
 * Turns clicks and the browser's actions into work on one selected row, which a click sets or
 * clears and the form window then starts from. Insert and Edit share openEditor, and the
 * childWindow it sets is also what they test to keep a second form from opening. When that window
 * reports, reloadAfterChild takes over.
 */
#include "CodeListBrowser.h"

#include "ui/windows/WindowCommand.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

CodeListBrowser::CodeListBrowser (const juce::String& sql, int editFlags, const ColumnSpec& layout,
                                  const juce::String& column)
    : PregledBaze (sql, editFlags, layout), nameColumn (column)
{
}

void CodeListBrowser::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    if (isEditing())
    {
        clickToEdit (rowNumber, columnId, e);
        return;
    }

    selectCell (rowNumber, columnId);
    auto* row = getRow (rowNumber);
    // No element for this row number: leaving here keeps the opener from being told.
    if (row == nullptr)
        return;

    if (row == selectedRowElement)
        clearSelection();
    else
        selectedRowElement = row;

    handSelectionToOpener();
}

void CodeListBrowser::openEditor (const juce::XmlElement* row, bool isNew)
{
    closeWindow = false;
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    childWindow = MostrelWindow::launchNormal (getEditorTitle (isNew), createEditor (row, isNew), this, this);
}

bool CodeListBrowser::insertAction()
{
    if (childWindow != nullptr)
        return true;

    // A null row is passed on, since a new record can start empty; editAction needs a row to open
    // anything.
    openEditor (getSelectedRow(), true);
    return true;
}

bool CodeListBrowser::editAction()
{
    if (childWindow != nullptr)
        return true;

    if (auto* row = getSelectedRow())
        openEditor (row, false);
    return true;
}

bool CodeListBrowser::deleteAction()
{
    if (!deleteActionAsk (nameColumn))
        return true;

    return deactivateDeleted ("id", "CodeListBrowser::deleteAction");
}

void CodeListBrowser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    reloadAfterChild (childWindow, source, false);
}
