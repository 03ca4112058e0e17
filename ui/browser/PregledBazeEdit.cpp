/*
 * Handles keys, clicks and cell editing in the table browser. A click or key first settles the
 * current row and column, kept in selectedRow, selectedColumn and selectedRowElement, and then
 * either opens an editor or, in a picker, hands the row to the opener. Editing goes through
 * showEditor when the cell has its own component, or through editInDialog, which writes the text
 * into the XML row and flags it modified. A pick sets the window's exit value before the listener
 * is told, because reloadAfterChild reads that value from a closed child.
 */
#include "PregledBaze.h"

#include "ui/windows/WindowCommand.h"

#include "ui/windows/MWindow.h"
#include "ui/forms/TypedTextCheck.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/browser/PregledBazeDetail.h"
#include "ui/browser/EditableText.h"
#include "ui/windows/ClickShield.h"

using namespace PregledBazeDetail;

namespace
{
    // The picker whose row a click picked last: the second click of that
    // double click picks nothing more.
    juce::Component::SafePointer<juce::Component> pickedByClick;
} // namespace

//==============================================================================
bool PregledBaze::windowHasButton (int command)
{
    return window != nullptr && window->hasButton (command);
}

// Return picks a row only in a browser that is not editing and whose window has a Select button;
// otherwise the key does nothing here.
void PregledBaze::returnKeyPressed (int)
{
    if (isEditing())
        return;

    if (windowHasButton (WindowCommand::select))
    {
        window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
    }
}

bool PregledBaze::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("PregledBaze::keyPressed", "INFO key pressed:" + juce::String ((int) key.getTextCharacter()));

    if (key.isKeyCode (juce::KeyPress::rightKey))
        return moveEditor (1);
    if (key.isKeyCode (juce::KeyPress::leftKey))
        return moveEditor (-1);

    // The selected row is brought up to date before the editor opens, so the editor follows the
    // selection into the same column.
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        MostrelLog::write ("PregledBaze::keyPressed", "up/down key " + juce::String (selectedRow));
        updateSelectedRow();
        MostrelLog::write ("PregledBaze::keyPressed", "updated row " + juce::String (selectedRow));
        return showEditor (selectedRow, selectedColumn);
    }

    // From here on keys feed the incremental search. Without a search column they are reported as
    // unused, so that others can handle them.
    if (searchColumn.isEmpty())
        return false;

    const auto mods = key.getModifiers();
    const bool plain = !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    const auto character = key.getTextCharacter();

    if (key.getKeyCode() == 0)
    {
        MostrelLog::write ("PregledBaze::keyPressed", "WARNING: invalid key pressed");
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey) && plain)
        searchText = {};
    else if (key.isKeyCode (juce::KeyPress::returnKey) && mods.getRawFlags() == 0)
        ; // the search runs again with the same text
    else if ((key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey))
             && mods.getRawFlags() == 0)
        searchText = searchText.dropLastCharacters (1);
    else if (character > ' ')
        searchText << juce::String::charToString (character);
    else if (key.isKeyCode (juce::KeyPress::spaceKey) && mods.getRawFlags() == 0)
    {
        // A space is taken only after some other character, since a search text of blanks alone
        // finds nothing.
        if (searchText.trim().isEmpty())
            return false;
        searchText << " ";
    }
    else
        return false;

    return searchRows();
}

// Selects every row whose search column starts with the typed text, ignoring case. A '%' anywhere
// in the text switches to a search inside the value: "an" finds "Ana" but not "Ivana", "%an" finds
// both. A lone '%' leaves an empty needle and selects all rows, while an empty text just clears
// the selection. It returns true even without a match, so the key counts as used.
bool PregledBaze::searchRows()
{
    table.deselectAllRows();

    auto needle = searchText.trim();
    enum class Mode
    {
        none,
        startsWith,
        contains
    } mode = Mode::startsWith;
    if (needle.isEmpty())
        mode = Mode::none;
    else if (needle.containsChar ('%'))
    {
        needle = needle.removeCharacters ("%");
        mode = Mode::contains;
    }

    bool first = true;
    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size() && mode != Mode::none; ++i)
    {
        const auto value = rows[i]->getStringAttribute (searchColumn).trim();
        const bool matches = mode == Mode::startsWith ? value.startsWithIgnoreCase (needle)
                                                      : (needle.isEmpty() || value.containsIgnoreCase (needle));
        if (!matches)
            continue;

        // The first match replaces the selection and is scrolled into view; later ones are added
        // without scrolling, so the view stays at the first.
        if (first)
        {
            selectedRowElement = rows[i];
            table.selectRow ((int) i, false, true);
            first = false;
        }
        else
        {
            table.selectRow ((int) i, true, false);
        }
    }

    repaint();
    return true;
}

// Tries the column ids one after another in the given direction, passing over hidden ones, until a
// cell takes the editor. From column 2 with step 1 the search begins at 3. If nothing opens, the
// old column is restored and false returned, which leaves the arrow key unused.
bool PregledBaze::moveEditor (int step)
{
    auto& header = table.getHeader();
    const int n = header.getNumColumns (false);
    const int saved = selectedColumn;

    int id = selectedColumn + step;
    // The first arrow key after a cell was selected opens that very cell; only the next one moves
    // on.
    if (cellJustSelected)
    {
        cellJustSelected = false;
        id = selectedColumn;
    }

    for (; step > 0 ? id <= n : id >= 1; id += step)
    {
        if (id < 1 || id > n || header.getIndexOfColumnId (id, false) < 0 || !header.isColumnVisible (id))
            continue;

        updateSelectedRow();
        if (showEditor (selectedRow, id))
        {
            selectedColumn = id;
            return true;
        }
    }

    selectedColumn = saved;
    return false;
}

//==============================================================================
bool PregledBaze::showEditor (int row, int columnId)
{
    auto* columnElement =
        getColumns() != nullptr ? getColumns()->getChildByAttribute ("columnId", juce::String (columnId)) : nullptr;
    MostrelLog::write (
        "PregledBaze::showEditor",
        "vstopam za vrstico:" + juce::String (row) + " stolpec:" + juce::String (columnId) + " tabela:"
            + (columnElement != nullptr ? columnElement->getStringAttribute ("org_table") : juce::String()));

    if (getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: prazna tabela");
        return false;
    }
    if (columnId < 0)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: indeks stolpca negative:" + juce::String (columnId));
        return false;
    }
    if (row < 0 || row >= getNumRows())
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: nisem najdu vrstice:" + juce::String (row));
        return false;
    }

    // Scrolling comes first because the table may have no component for a cell that is off the
    // screen.
    table.scrollToEnsureRowIsOnscreen (row);
    table.scrollToEnsureColumnIsOnscreen (columnId);
    auto* cell = table.getCellComponent (columnId, row);
    if (cell == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "Nisem najdu komponente za vrstico:" + juce::String (row)
                                                          + " stolpec:" + juce::String (columnId));
        return false;
    }

    MostrelLog::write ("PregledBaze::showEditor", "defocusing all");
    // The previous editor is forgotten before the focus is taken away, as a juce::Label ends its
    // editing when it loses focus.
    lastEditor = nullptr;
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        juce::Component::unfocusAllComponents();
    table.selectRow (row, false, true);

    // Selecting may have refreshed the row's cells.
    cell = table.getCellComponent (columnId, row);
    // Column first, then row: column 3 in row 7 gives "label 3,7".
    const auto suffix = juce::String (columnId) + "," + juce::String (row);

    if (auto* label = dynamic_cast<juce::Label*> (cell))
    {
        MostrelLog::write ("PregledBaze::showEditor", "showing Label editor");
        label->showEditor();
        if (auto* editor = label->getCurrentTextEditor())
        {
            editor->setName ("label " + suffix);
            lastEditor = editor;
            editor->grabKeyboardFocus();
            // Up to three more attempts if the first did not get the focus. The method returns
            // true even if all of them fail.
            for (int attempt = 0; attempt < 3 && !editor->hasKeyboardFocus (true); ++attempt)
            {
                MostrelLog::write ("PregledBaze::showEditor", "grabbing focus to label editor");
                editor->grabKeyboardFocus();
            }
        }
    }
    else if (cell != nullptr)
    {
        cell->grabKeyboardFocus();
        cell->setName ("celica " + suffix);
        lastEditor = cell;
    }

    MostrelLog::write ("PregledBaze::showEditor",
                       "store col " + juce::String (columnId) + " and row " + juce::String (row));
    setSelectedCell (row, columnId);
    MostrelLog::write ("PregledBaze::showEditor", "done");
    return true;
}

// Finds the cell for a row element and a column name. Without a name, the row's atip decides: 3
// leads to "Kolicina", 5 to "Ident", while 118 or a missing attribute, read as 0, is refused.
bool PregledBaze::showEditor (juce::XmlElement* row, const juce::String& column)
{
    if (row == nullptr || getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: prazna tabela ali nullptr vrstica za stolpec " + column);
        return false;
    }

    auto name = column;
    if (name.isEmpty())
    {
        const int kind = row->getIntAttribute ("atip", 0);
        if (kind >= 2 && kind <= 4)
            name = "Kolicina";
        else if (kind >= 5 && kind <= 117)
            name = "Ident";
        else
        {
            MostrelLog::write ("PregledBaze::showEditor",
                               "ERROR: stolpec ni podan, in ne najdemo atip polja:" + juce::String (kind));
            return false;
        }
    }

    const int columnId = getColumnIdForAttributeName (name);
    if (columnId < 0)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: nisem najdu tega stolpca:" + name);
        return false;
    }

    int index = indexOfRow (row);
    // A row not in the list gets the index one past the end, which the overload below turns down
    // as out of range.
    if (index < 0)
        index = getNumRows();

    const bool shown = showEditor (index, columnId);
    MostrelLog::write ("PregledBaze::showEditor", "done");
    return shown;
}

bool PregledBaze::showEditor()
{
    MostrelLog::write ("PregledBaze::showEditor", "pokazi editor za vrstico:" + juce::String (selectedRow)
                                                      + " stolpec:" + juce::String (selectedColumn));
    if (selectedRow >= 0 && selectedColumn >= 0)
        return showEditor (selectedRow, selectedColumn);
    return false;
}

// Follows the juce::TableListBoxModel rule for cell components: the old one is either reused or
// deleted here, and the table owns what is returned. A reused label must get its new position,
// since the table moves components between rows. The browser must not be null when a label has to
// be made.
juce::Component* PregledBaze::getEditableCell (juce::Component* existing, PregledBaze* browser, int row, int columnId)
{
    auto* label = dynamic_cast<EditableText*> (existing);
    if (label == nullptr)
    {
        delete existing;
        label = new EditableText (*browser);
    }
    label->setRowAndColumn (row, columnId);
    return label;
}

//==============================================================================
void PregledBaze::clickToEdit (int rowNumber, int columnId, const juce::MouseEvent& e,
                               const std::function<void()>& open)
{
    // A double click arrives as a single click first. On a row already picked, the first click
    // drops it and the second picks it again, so the row is set before open or editAction runs.
    selectCell (rowNumber, columnId);
    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    if (e.getNumberOfClicks() >= 2)
    {
        pickRow (rowNumber, row);
        if (open)
            open();
        else
            editAction();
    }
    else if (row == selectedRowElement)
    {
        dropPickedRow();
    }
    else
    {
        pickRow (rowNumber, row);
    }
}

void PregledBaze::pickRow (int, juce::XmlElement* row)
{
    selectedRowElement = row;
}

void PregledBaze::dropPickedRow()
{
    clearSelection();
}

// The reference is set before the reload, so that it is in place while the rows come in. An id of
// 0 or less sets none and only reloads.
void PregledBaze::reloadSelectingStored (const juce::String& column, int id)
{
    if (id > 0)
        setReferencedRow (column, juce::String (id));
    reloadData();
}

void PregledBaze::handSelectionToOpener()
{
    if (window == nullptr)
        return;
    window->setExitValue (WindowCommand::select);
    notifyMWindowListener();
}

// Returns false if the message came from some other source, and true if it was this child, even
// when no reload followed. The exit value is read before the reference to the child is cleared. A
// child left with close causes a reload only if alsoAfterCancel is set.
bool PregledBaze::reloadAfterChild (juce::WeakReference<MWindow>& child, juce::ChangeBroadcaster* source,
                                    bool alsoAfterCancel)
{
    auto* closed = child.get();
    if (closed == nullptr || source != static_cast<juce::ChangeBroadcaster*> (closed))
        return false;

    const int exitValue = closed->getExitValue();
    child = nullptr;
    if (exitValue != WindowCommand::close || alsoAfterCancel)
    {
        juce::StringArray before;
        for (auto* row : getRows())
            before.add (row->getStringAttribute ("id"));

        reloadData();

        // The one row the child added is selected, ready to be picked.
        juce::XmlElement* added = nullptr;
        int addedAt = -1, newRows = 0;
        for (int i = 0; i < getNumRows(); ++i)
            if (auto* row = getRow (i); row != nullptr && !before.contains (row->getStringAttribute ("id")))
            {
                added = row;
                addedAt = i;
                ++newRows;
            }
        // Both conditions are needed. Going from 5 rows to 6 with one unknown id selects that row;
        // if one row came and another went, the count stays at 5 and nothing is selected. Two new
        // rows are not selected either, as there is no telling which is meant.
        if (newRows == 1 && getNumRows() == before.size() + 1)
        {
            table.selectRow (addedAt);
            selectedRowElement = added;
        }
        repaint();
    }
    return true;
}

juce::String PregledBaze::getCellTooltip (int, int)
{
    // A picker keeps its Select button hidden, so nothing else on the screen
    // tells the user how a row is taken.
    return !isEditing() && windowHasButton (WindowCommand::select) ? TRANS ("pick_row_hint") : juce::String();
}

// Outside editing, a click selects a row, or drops it if it was selected already, and in a picker
// a newly selected row is handed over at once. While editing, a single click only selects or
// drops, and a double click opens the cell.
void PregledBaze::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    MostrelLog::writeFormatted ("PregledBaze::cellClicked", "row %d clicked %d times", rowNumber,
                                e.getNumberOfClicks());
    selectCell (rowNumber, columnId);

    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    const auto name = getAttributeNameForColumnId (columnId);
    selectedText = row->getStringAttribute (name);
    MostrelLog::writeFormatted ("PregledBaze::cellClicked", "selected text is %s column name is %s, edit is %s",
                                selectedText.toRawUTF8(), name.toRawUTF8(), editState (editMode));

    const bool picks = !isEditing() && windowHasButton (WindowCommand::select);
    // The first click of a double click picked the row already; the second
    // picks nothing more.
    if (picks && e.getNumberOfClicks() > 1 && pickedByClick.getComponent() == this)
        return;

    if (!isEditing())
    {
        if (row == selectedRowElement)
        {
            table.deselectAllRows();
            selectedRowElement = nullptr;
            return;
        }

        selectedRowElement = row;
        if (picks)
        {
            // The picker closes on this click: the rest of a double click
            // must not reach the form beneath it.
            ClickShield::shieldAllBut (*this);
            // Noted before the listener is told, because the listener may close this picker.
            pickedByClick = this;
            window->setExitValue (WindowCommand::select);
            notifyMWindowListener();
        }
        return;
    }

    if (e.getNumberOfClicks() < 2)
    {
        if (row == selectedRowElement)
            clearSelection();
        else
            selectedRowElement = row;
        return;
    }

    selectedRowElement = row;

    // A cell with its own editor opens it in place; a dialog over it would
    // take the focus the editor needs.
    if (dynamic_cast<juce::Label*> (table.getCellComponent (columnId, rowNumber)) != nullptr)
    {
        showEditor (rowNumber, columnId);
        return;
    }
    editInDialog (*this, *row, columnId);
}

// Repeats the dialog until checkCompliance accepts the text or the user cancels. The row is
// written only at the very end, so each earlier return leaves it unchanged and unflagged.
void PregledBazeDetail::editInDialog (PregledBaze& browser, juce::XmlElement& row, int columnId)
{
    auto& table = browser.getTable();
    const auto name = browser.getAttributeNameForColumnId (columnId);
    const auto old = row.getStringAttribute (name);

    juce::StringArray values{old};
    // Over the list it edits, not wherever the system puts a box of no window.
    if (askForTexts (0, TRANS ("Edit"), {}, {name}, {juce::String()}, values, TRANS ("Ok"), TRANS ("Cancel"), &browser)
        != 1)
        return;

    // A date column refuses an empty text with the same box as a word.
    auto text = values[0];
    // An empty text ends the edit and keeps the old value.
    if (!browser.takeTypedDate (name, text) || text.isEmpty())
        return;
    while (!browser.checkCompliance (name, text))
    {
        juce::StringArray retry{text};
        if (askForTexts (
                2, TRANS ("Napaka pri urejanju"),
                TRANS (juce::CharPointer_UTF8 ("Pri spreminjanju je prišlo do napake. stara vrednost je bila ")) + old,
                {name}, {juce::String()}, retry, TRANS ("Ok"), TRANS ("Cancel"), &browser)
            != 1)
            return;
        text = retry[0];
    }

    // A decimal typed with a comma passes the check but would not be written back.
    if (auto* columns = browser.getColumns())
        if (auto* column = columns->getChildByAttribute ("name", name))
            if (column->getIntAttribute ("type", 0) == 2)
                text = text.replaceCharacter (',', '.');

    // Compared after the comma was replaced, so typing "1,5" over a stored "1.5" in a decimal
    // column is no change and does not flag the row.
    if (text == old)
        return;
    if (!TypedTextCheck::accept (table.getHeader().getColumnName (columnId), text, &browser,
                                 browser.textLimitFor (name)))
        return;

    row.setAttribute (name, text);
    // The flag is what a later save looks for; nothing is sent to the database here.
    MySQLtoXml::setModified (&row);
    browser.updateTableContent();
    browser.repaint();
}
