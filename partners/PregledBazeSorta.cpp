/*
 * Lists the active grape varieties and edits them in a SortaEdit form, with a colour swatch in the
 * barva column. The form does not write to the database through this code: its save button ends up
 * in changeListenerCallback, which passes the form's row to storeNew or storeEdited. Both write at
 * once and return the variety's id, or -1 on failure. A failure keeps the form open with the
 * error, while a success closes it, reloads the list and hands the variety to the opener.
 */
#include "PregledBazeSorta.h"

#include "ui/windows/WindowCommand.h"

#include "SortaEdit.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    const char* const sortaQuery = "SELECT * FROM sorta WHERE active=1";

    // The table's columns are the result's in order: id, sorta, okrajsano, barva, ...
    constexpr int sortaColumn = 2;
    // The query is SELECT *, so these ids depend on the column order of the database table: a
    // column added before barva would move the swatch to the wrong place.
    constexpr int barvaColumn = 4;
} // namespace

const ColumnSpec& PregledBazeSorta::getLayout()
{
    static const ColumnSpec layout ("sorta_", {"id", "active"}, {"sorta", "okrajsano", "barva", "tip"}, {6, 2, 2, 26},
                                    {20, 5, 5, 5});
    return layout;
}

PregledBazeSorta::PregledBazeSorta (bool editing) : FormEditedBrowser (sortaQuery, editing ? 1 : 0, getLayout())
{
    searchColumn = "sorta";
    table.getHeader().setSortColumnId (sortaColumn, true);
}

PregledBazeSorta::~PregledBazeSorta()
{
    // The form window may still be open and must not report to a deleted browser.
    if (auto* form = childWindow.get())
        form->removeChangeListener (this);
}

// Returns the swatch for one cell, reusing the component the table offers when it is already a
// ColourV. Anything else is deleted and replaced, as the table no longer owns a component it has
// passed in; deleting null is harmless.
ColourV* PregledBazeSorta::refreshColourCell (juce::Component* existing, PregledBaze& owner, int row)
{
    auto* swatch = dynamic_cast<ColourV*> (existing);
    if (swatch == nullptr)
    {
        delete existing;
        swatch = new ColourV (owner);
    }
    // Needed on reuse too, because the table recycles cell components for other rows while
    // scrolling.
    swatch->setRow (row);
    return swatch;
}

juce::Component* PregledBazeSorta::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    if (columnId == barvaColumn)
        return refreshColourCell (existing, *this, row);

    // JUCE expects a component that is not returned to be deleted here. Returning null leaves the
    // cell to the normal painting.
    delete existing;
    return nullptr;
}

// saveCommand becomes the command of the Save button and comes back as the window's exit value.
// That is how changeListenerCallback tells a new variety (insert) from a changed one (edit).
void PregledBazeSorta::openForm (std::unique_ptr<SortaEdit> form, const juce::String& title, int saveCommand)
{
    closeWindow = false;
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), saveCommand, true, false);
    childWindow = MostrelWindow::launchNormal (title, std::move (form), this, this);
}

bool PregledBazeSorta::editAction()
{
    // One form at a time: childWindow holds a single window, and reports are matched against it.
    if (childWindow != nullptr)
        return true;

    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        setErrorMessage (TRANS ("ni izbrane sorte"));
        return false;
    }

    auto form = std::make_unique<SortaEdit> (false);
    // The row is loaded before the launch, so the form opens already filled.
    form->setXmlElement (row);
    openForm (std::move (form), TRANS ("Uredi sorto"), WindowCommand::edit);
    return true;
}

bool PregledBazeSorta::insertAction()
{
    if (childWindow != nullptr)
        return true;

    openForm (std::make_unique<SortaEdit> (true), TRANS ("Dodaj sorto"), WindowCommand::insert);
    return true;
}

bool PregledBazeSorta::deleteAction()
{
    closeWindow = false;
    if (getSelectedRow() == nullptr || table.getNumSelectedRows() == 0)
    {
        setErrorMessage (TRANS ("ni izbrane sorte"));
        return false;
    }

    // A declined question leaves the rows alone and still returns true, as nothing went wrong.
    if (!deleteActionAsk ("sorta"))
        return true;

    return deactivateDeleted ("id", "PregledBazeSorta::deleteAction");
}

// Appends a copy of the form's row, flags it inserted and saves it immediately. The form keeps its
// own row, so after a failure the user can correct it and save again.
int PregledBazeSorta::storeNew (const juce::XmlElement& formRow)
{
    auto* added = appendRow (std::make_unique<juce::XmlElement> (formRow));
    if (added == nullptr)
        return -1;

    MySQLtoXml::setInserted (added);
    // The flag must be set beforehand, since the save picks rows by it. Zero rows written counts
    // as a failure, just like a negative result.
    const int written = saveInserted ("id", true);
    if (written <= 0)
    {
        // Not stored: the row must not stay behind to go out with a later Save.
        removeRow (added);
        updateTableContent();
        return -1;
    }
    return added->getIntAttribute ("id", 0);
}

// Copies the form's values onto the listed row with the same id, flags it modified and saves it.
// Attributes the form does not carry keep their listed values. Returns -1 when nothing was
// written.
int PregledBazeSorta::storeEdited (const juce::XmlElement& formRow)
{
    const auto id = formRow.getStringAttribute ("id");
    juce::XmlElement* stored = nullptr;
    for (auto* row : getRows())
        if (row->getStringAttribute ("id") == id)
            stored = row;

    // The form keeps its own copy; the row is found again by its id, or comes
    // back for the update when the browser no longer lists it.
    if (stored == nullptr)
        stored = appendRow (std::make_unique<juce::XmlElement> (formRow));
    else
        for (int i = 0; i < formRow.getNumAttributes(); ++i)
            stored->setAttribute (formRow.getAttributeName (i), formRow.getAttributeValue (i));
    if (stored == nullptr)
        return -1;

    // Flagged after the values are in place and before the save, which looks for modified rows and
    // finds them in the table by id.
    MySQLtoXml::setModified (stored);
    if (saveModified (juce::StringArray ("id")) <= 0)
    {
        // Show what is stored, not the values that did not go in.
        setReferencedRow ("id", id);
        reloadData();
        return -1;
    }
    return stored->getIntAttribute ("id", 0);
}

void PregledBazeSorta::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeSorta::changeListenerCallback";
    if (source == nullptr)
        return;

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        childWindow = nullptr;
        return;
    }

    // Read before the window is released, as it decides between storing, cancelling and staying
    // open.
    const int exitValue = child->getExitValue();
    auto* form = dynamic_cast<SortaEdit*> (child->getWindowAction());

    if ((exitValue == WindowCommand::insert || exitValue == WindowCommand::edit) && form != nullptr)
    {
        const auto& formRow = *form->getXmlElement();
        const int id = exitValue == WindowCommand::insert ? storeNew (formRow) : storeEdited (formRow);
        // Failure is a negative id only. childWindow is left set on this path, so the next Save or
        // Cancel of the same form is still recognised.
        if (id < 0)
        {
            // The form stays open, so the user can change the variety or cancel.
            MostrelLog::write (tag, "ERROR: the variety was not stored");
            form->refuseSave (TRANS ("Napaka pri shranjevanju sorte z imenom ") + form->getRecord().sorta + ": "
                              + getLastError());
            return;
        }

        childWindow = nullptr;
        child->closeMW();
        // The reload comes before the handover, so the opener receives the row as the database now
        // holds it.
        reloadSelectingStored ("id", id);
        handSelectionToOpener();
        return;
    }

    if (exitValue == WindowCommand::close)
        child->closeMW();
    childWindow = nullptr;
}
