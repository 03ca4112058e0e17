/*
 * Carries out the commands of a table browser, from closing and picking to adding, editing,
 * deleting and saving rows. buttonAction is the entry and hands most commands to an action method.
 * Insert, edit and delete change the XML rows in memory and flag them; the save command, or
 * deactivateDeleted for deletions, then hands the flagged rows to the database calls. The owner
 * learns the outcome from the return value, closeWindow, the error message and
 * notifyMWindowListener.
 */
#include "PregledBaze.h"

#include "ui/windows/WindowCommand.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/browser/PregledBazeDetail.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/forms/TypedTextCheck.h"

#include <algorithm>

using namespace PregledBazeDetail;

//==============================================================================
bool PregledBaze::buttonAction (int command)
{
    // Some browsers are also a MostrelWindowSetup, which the cast finds out at run time. While the
    // child window of such a one is open, a command is dropped here, even close, and true is
    // returned as if it had been handled.
    if (auto* opener = dynamic_cast<MostrelWindowSetup*> (this))
    {
        if (opener->childWindow != nullptr)
        {
            MostrelLog::write ("PregledBaze::buttonAction", "one window is still open");
            return true;
        }
    }

    MostrelLog::write ("PregledBaze::buttonAction", "inside PregledBaze");

    // A picker's Select, where its window shows one: the opener takes the
    // selected row.
    if (command == WindowCommand::select && windowHasButton (WindowCommand::select))
    {
        closeWindow = false;
        if (getSelectedRow() == nullptr)
        {
            setErrorMessage (TRANS ("Ni izbrane vrstice"));
            return false;
        }
        notifyMWindowListener();
        return true;
    }

    // Commands that keep the window open set closeWindow to false after their action has run, so a
    // value the action left there does not count. Close and cancelAsking leave the flag to their
    // own methods.
    switch (command)
    {
        case WindowCommand::close:
            return cancelAction();
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::cancelAsking:
            return cancelActionAsk();
        case WindowCommand::edit:
        {
            bool result = true;
            if (isEditing())
            {
                result = editAction();
            }
            else
            {
                MostrelLog::write ("PregledBaze::buttonAction", "tukaj bom sel ven");
                notifyMWindowListener();
            }
            closeWindow = false;
            return result;
        }
        case WindowCommand::save:
        {
            // The three counts go only to the log. Success is judged further down by the flags
            // still on the rows, so three zeros with nothing flagged is a good save.
            const int inserted = saveInserted ("id", false);
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows inserted", inserted);
            const int updated = saveModified (juce::StringArray ("id"));
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows updated", updated);
            const int deleted = saveDeleted ("id");
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows deleted", deleted);

            updateTableContent();
            closeWindow = false;

            // A row the database refused keeps its flag; the user must know that
            // it was not stored, and the window must not go on as if it was.
            const auto failure = saveFailureText();
            if (failure.isNotEmpty())
            {
                setErrorMessage (failure);
                return false;
            }

            notifyMWindowListener();
            return true;
        }
        case WindowCommand::remove:
        {
            const bool result = deleteAction();
            closeWindow = false;
            return result;
        }
        case WindowCommand::insert:
        {
            const bool result = insertAction();
            closeWindow = false;
            return result;
        }
        case WindowCommand::print:
        {
            const bool result = printAction();
            closeWindow = false;
            return result;
        }
        case WindowCommand::preview:
        {
            const bool result = previewAction();
            closeWindow = false;
            return result;
        }
        case WindowCommand::exportFile:
        {
            const bool result = exportAction();
            closeWindow = false;
            return result;
        }
        default:
            MostrelLog::write (
                "PregledBaze::buttonAction",
                "PAZI ta gumb nima nobene povezave. Preveri ce imas tipkasko napako ali naredi nov buttnAction");
            return false;
    }
}

// Counts each row still flagged, once even if it carries two flags. It makes sense only after the
// three save calls, as before them every pending row would count as a failure. If 5 rows were
// flagged and 3 lost their flags, the text ends in "(2)", with the last error on a new line if
// there is one. Empty means nothing is left unsaved.
juce::String PregledBaze::saveFailureText()
{
    int unsaved = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row) || row->getBoolAttribute ("inserted", false)
            || row->getBoolAttribute ("modified", false))
            ++unsaved;
    }

    if (unsaved == 0)
        return {};

    auto text = TRANS ("Nekaterih vrstic ni bilo mogoce shraniti") + " (" + juce::String (unsaved) + ")";
    if (getLastError().isNotEmpty())
        text << "\n" << getLastError();
    return text;
}

// Builds the row only after all texts have passed, so a cancelled dialog or a refused text leaves
// the table as it was. Both of these return true; false is kept for a browser without columns or
// data.
bool PregledBaze::insertAction()
{
    auto* columns = getColumns();
    if (columns == nullptr || getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::insertAction", "ERROR: no result to add a row to");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    juce::StringArray names, labels, values;
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto name = column->getStringAttribute ("name");
        if (name == "id" || name == "active")
            continue;
        names.add (name);
        labels.add (name + ":");
        values.add (TRANS ("enter some text here"));
    }

    if (askForTexts (0, TRANS ("Insert"), TRANS ("Dodajanje"), names, labels, values, TRANS ("Save"), TRANS ("Cancel"),
                     this)
        != 1)
        return true;
    for (int i = 0; i < names.size(); ++i)
        if (!TypedTextCheck::accept (names[i], values[i], this, textLimitFor (names[i])))
            return true;
    // getReference hands over the list's own string, so that a date rewritten by the call is the
    // one that reaches the row.
    for (int i = 0; i < names.size(); ++i)
        if (!takeTypedDate (names[i], values.getReference (i)))
            return true;

    auto row = MySQLtoXml::createRow();
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto name = column->getStringAttribute ("name");
        if (name == "id")
            row->setAttribute (name, "auto");
        else if (name == "active")
            row->setAttribute (name, "1");
        else
            row->setAttribute (name, values[names.indexOf (name)]);
    }

    // The row is moved into the browser, so from here on it is reached through the returned
    // pointer. The inserted flag is what makes a later save pick it up.
    auto* added = appendRow (std::move (row));
    MySQLtoXml::setInserted (added);
    updateTableContent();
    repaint();
    return true;
}

// Settles the row first, then the column, and then opens the cell itself or, failing that, a
// dialog.
bool PregledBaze::editAction()
{
    // The table's selection is what the user sees: a row picked with the keys,
    // or the one just added, was never clicked into the cached row.
    int rowNumber = table.getLastRowSelected();
    auto* row = getRow (rowNumber);
    if (row == nullptr && selectedRowElement != nullptr)
    {
        rowNumber = indexOfRow (selectedRowElement);
        row = getRow (rowNumber);
    }
    if (row == nullptr || isPartialStatisticsRow (*row))
    {
        setErrorMessage (TRANS ("Ni izbrane vrstice"));
        return false;
    }
    selectedRowElement = row;

    // The cell clicked last on that row, else the row's first shown column.
    int columnId = rowNumber == selectedRow ? selectedColumn : -1;
    // The remembered column counts only for the row it was clicked in. With row 4 selected and the
    // last click in row 2, columnId is -1 here, and the loop takes the first visible column other
    // than id and active. A hidden column, or one of those two, is replaced the same way.
    const auto name = getAttributeNameForColumnId (columnId);
    if (name.isEmpty() || name == "id" || name == "active" || !table.getHeader().isColumnVisible (columnId))
    {
        columnId = -1;
        for (auto* column : getVisibleColumns())
            if (const auto shown = column->getStringAttribute ("name"); shown != "id" && shown != "active")
            {
                columnId = getColumnIdForAttributeName (shown);
                break;
            }
    }
    if (columnId < 0)
    {
        setErrorMessage (TRANS ("Ni izbrane vrstice"));
        return false;
    }

    // getCellComponent may give nullptr for a row scrolled off the screen; such a row is edited in
    // the dialog, as is a cell that is no Label.
    if (dynamic_cast<juce::Label*> (table.getCellComponent (columnId, rowNumber)) != nullptr
        && showEditor (rowNumber, columnId))
        return true;

    editInDialog (*this, *row, columnId);
    return true;
}

bool PregledBaze::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PregledBaze::cancelActionAsk()
{
    // The question warns of changes that would be lost; with none there is
    // nothing to warn of.
    const auto& rows = getRows();
    const bool changed = std::any_of (rows.begin(), rows.end(),
                                      [] (const juce::XmlElement* row)
                                      {
                                          return row->getBoolAttribute ("inserted")
                                                 || row->getBoolAttribute ("modified")
                                                 || row->getBoolAttribute ("deleted");
                                      });
    if (!isEditing() || !changed)
        return cancelAction();

    // The browser may be deleted while the question is open. The pointer is null then, and the
    // method leaves without touching a member.
    juce::Component::SafePointer<PregledBaze> alive (this);
    const int answer = askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this);
    if (alive == nullptr)
        return false;
    if (answer == 1)
    {
        closeWindow = true;
        notifyMWindowListener();
    }
    else
    {
        closeWindow = false;
    }
    return true;
}

// Only marks the rows; the save command passes them to saveDeleted. Partial statistics rows are
// skipped without a message, so a selection of nothing else changes nothing and still returns
// true.
bool PregledBaze::deleteAction()
{
    const auto selection = table.getSelectedRows();
    if (selection.isEmpty())
    {
        setErrorMessage (TRANS ("Ni izbrane vrstice"));
        return false;
    }

    for (int i = selection.size(); --i >= 0;)
        if (auto* row = getRow (selection[i]))
            if (!isPartialStatisticsRow (*row))
                row->setAttribute ("deleted", "1");

    table.deselectAllRows();
    // editAction falls back on this cached row when the table has no selection; left in place, it
    // would open a row just marked as deleted.
    selectedRowElement = nullptr;
    updateTableContent();
    repaint();
    return true;
}

// With an empty column name the rows are marked without a question. Otherwise the question names
// one row: with 'Ana' and two more selected it reads "Want to delete 'Ana' and others...?" before
// translation.
bool PregledBaze::deleteActionAsk (const juce::String& column)
{
    const auto selection = table.getSelectedRows();
    if (selection.isEmpty())
        return false;

    if (column.isNotEmpty())
    {
        auto* named = getSelectedRow();
        const auto question = TRANS ("Want to delete") + " '"
                              + (named != nullptr ? named->getStringAttribute (column) : juce::String()) + "' "
                              + (selection.size() > 1 ? TRANS ("and others...") : juce::String()) + "?";
        // The list may go while the question waits: nothing is deleted then.
        juce::Component::SafePointer<PregledBaze> alive (this);
        if (!askOkCancel (TRANS ("Delete"), question, this) || alive == nullptr)
            return false;
    }

    for (int i = selection.size(); --i >= 0;)
        if (auto* row = getRow (selection[i]))
            if (!isPartialStatisticsRow (*row))
                SQLtoXml::setDeleted (row, true);

    table.deselectAllRows();
    selectedRowElement = nullptr;
    updateTableContent();
    repaint();
    return true;
}

// Works on rows already marked as deleted. A negative count from saveDeleted means failure: the
// list is reloaded and the error shown. Zero means there was nothing to store, so the reload is
// spared and the result is still true.
bool PregledBaze::deactivateDeleted (const juce::String& keyName, const char* tag)
{
    const int stored = saveDeleted (keyName);
    if (stored < 0)
    {
        MostrelLog::write (tag, "ERROR: the rows were not deactivated");
        reloadData();
        repaint();
        setErrorMessage (getLastError());
        return false;
    }

    if (stored > 0)
        reloadData();
    repaint();
    return true;
}
