/*
 * Lists the clause texts and lets one be written at a time in a separate text window. insertAction
 * and editAction first set editedRow, null for a new text or the selected row for an existing one,
 * then open the window. Its report arrives in changeListenerCallback, which uses editedRow to
 * decide between changing a row and appending one. Changes are flagged on the rows in memory and
 * not written to the database here.
 */
#include "PregledBazeKlavzule.h"

#include "ui/windows/WindowCommand.h"

#include "ui/windows/MostrelWindow.h"

namespace
{
    // Deleted clauses are listed too: documents may still print them.
    const char* const klavzuleQuery = "SELECT * FROM ddv_klavzule;";
} // namespace

//==============================================================================
PregledBazeKlavzule::EditWindow::EditWindow (const juce::String& text, bool isNew)
{
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
    // A throwaway label, needed because the look and feel hands out its label font for a given
    // Label.
    juce::Label plain;
    editor.setFont (getLookAndFeel().getLabelFont (plain));
    if (!isNew)
        editor.setText (text, false);
    addAndMakeVisible (editor);
    // Sizing comes last, so resized() lays out an editor that is already a child.
    setSize (600, 400);
}

PregledBazeKlavzule::EditWindow::~EditWindow() = default;

juce::String PregledBazeKlavzule::EditWindow::getText() const
{
    return editor.getText();
}

bool PregledBazeKlavzule::EditWindow::okAction()
{
    // The flag is set before the notification, so a listener that reacts at once already finds the
    // window marked for closing.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PregledBazeKlavzule::EditWindow::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void PregledBazeKlavzule::EditWindow::resized()
{
    editor.setBounds (getLocalBounds());
}

//==============================================================================
const ColumnSpec& PregledBazeKlavzule::getLayout()
{
    static const ColumnSpec layout ("klavzule_", {"id", "active"}, {"besedilo"}, {9}, {200});
    return layout;
}

PregledBazeKlavzule::PregledBazeKlavzule (int editFlags) : PregledBaze (klavzuleQuery, editFlags, getLayout()) {}

void PregledBazeKlavzule::openEditWindow (const juce::String& title, const juce::String& text, bool isNew)
{
    // The buttons are set up before the launch because the browser passes itself along as the
    // source of the window's setup. Clearing first keeps the buttons of an earlier opening from
    // piling up.
    closeWindow = false;
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("OK"), WindowCommand::ok, true, false);
    childWindow = MostrelWindow::launchNormal (title, std::make_unique<EditWindow> (text, isNew), this, this);
}

bool PregledBazeKlavzule::insertAction()
{
    // A second window would change editedRow while the first is still open, and the first text
    // would then land in the wrong row.
    if (childWindow != nullptr)
        return true;

    editedRow = nullptr;
    openEditWindow (TRANS ("Insert"), {}, true);
    return true;
}

bool PregledBazeKlavzule::editAction()
{
    if (childWindow != nullptr)
        return true;

    // The pointer refers to the list's own row and is used again when the window reports, so that
    // row must stay in the list until then.
    editedRow = getSelectedRow();
    if (editedRow == nullptr)
        return true;

    openEditWindow (TRANS ("Edit"), editedRow->getStringAttribute ("besedilo"), false);
    return true;
}

void PregledBazeKlavzule::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    auto* textWindow = dynamic_cast<EditWindow*> (child->getWindowAction());
    // Any exit value other than OK skips the update and just releases the window below.
    if (child->getExitValue() == WindowCommand::ok && textWindow != nullptr)
    {
        if (editedRow != nullptr)
        {
            editedRow->setAttribute ("besedilo", textWindow->getText());
            MySQLtoXml::setModified (editedRow);
            updateTableContent();
        }
        else
        {
            auto row = MySQLtoXml::createRow();
            // A placeholder, as the row has no number of its own before it is saved.
            row->setAttribute ("id", "auto");
            row->setAttribute ("active", "1");
            row->setAttribute ("besedilo", textWindow->getText());
            editedRow = appendRow (std::move (row));
            MySQLtoXml::setInserted (editedRow);

            // The table learns of the new row first, then selects it.
            updateTableContent();
            table.deselectAllRows();
            selectedRowElement = editedRow;
            table.selectRow (indexOfRow (editedRow));
        }
        repaint();
    }

    // Released after OK and Cancel alike; while it is set, insertAction and editAction do nothing.
    childWindow = nullptr;
}
