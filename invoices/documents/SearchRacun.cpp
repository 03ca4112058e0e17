/*
 * Turns a click on a listed document into a choice reported to the opener. The click stores the
 * row and its id, then sets the exit value before notifying, so the listener finds it in place;
 * clicking the stored row again undoes the choice.
 */
#include "SearchRacun.h"

#include "ui/windows/WindowCommand.h"

#include "data/system/MostrelLog.h"

SearchRacun::SearchRacun()
{
    auto* search = buttons.add (new juce::TextButton (TRANS ("IsciRacun")));
    // The three button lists are filled in step, one element each per button.
    buttonCommands.add (1);
    buttonWindows.add (nullptr);
    search->addListener (this);
    addAndMakeVisible (search);

    reload();
}

SearchRacun::~SearchRacun() = default;

void SearchRacun::cellClicked (int rowNumber, int columnId, const juce::MouseEvent&)
{
    selectCell (rowNumber, columnId);
    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    // Rows are compared by address, not by id.
    if (row == selectedRowElement)
    {
        table.deselectAllRows();
        selectedRowElement = nullptr;
        setReferencedRow ("id", {});
        return;
    }

    selectedRowElement = row;
    setReferencedRow ("id", row->getStringAttribute ("id"));
    if (window != nullptr && window->hasButton (WindowCommand::select))
    {
        MostrelLog::write ("SearchRacun::cellClicked", "row handed back: " + row->getStringAttribute ("id"));
        window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
    }
}
