/*
 * Shows the hits of a company search in a table where a single click on a row makes the choice.
 * The constructor takes over the result tree and builds the table from the fixed layout.
 * cellClicked() records the row's element and reports through the window's exit value, while
 * okAction() and cancelAction() both just request closing and set no exit value here.
 */
#include "PregledBazeAjpes.h"

#include "ui/windows/WindowCommand.h"

#include "data/system/MostrelLog.h"

namespace
{
    constexpr int kratkoImeColumn = 2;
}

const ColumnSpec& PregledBazeAjpes::getLayout()
{
    static const ColumnSpec layout ("ajpes_", {"ajpesid"}, {"ime", "kratko_ime", "naslov", "maticna", "davcna"},
                                    {6, 6, 6, 2, 2}, {30, 10, 10, 8, 8});
    return layout;
}

PregledBazeAjpes::PregledBazeAjpes (std::unique_ptr<juce::XmlElement> hits)
{
    MostrelLog::write ("PregledBazeAjpes::PregledBazeAjpes", "inside");
    columnSpec = getLayout();
    attachData (std::move (hits));
    buildTable();
    table.getHeader().setSortColumnId (kratkoImeColumn, true);
}

bool PregledBazeAjpes::okAction()
{
    // Set before the notification, so that a listener already finds the request to close.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PregledBazeAjpes::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void PregledBazeAjpes::cellClicked (int rowNumber, int columnId, const juce::MouseEvent&)
{
    selectCell (rowNumber, columnId);
    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    selectedRowElement = row;
    if (window != nullptr)
    {
        // The element and the exit value are both in place before listeners are notified; without
        // a window the click only records the row.
        window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
    }
}
