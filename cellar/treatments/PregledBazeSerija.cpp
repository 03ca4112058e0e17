/*
 * Lists the active batches and opens the windows that belong to them: new batch, edit and history.
 * Only one of these is open at a time; its closing arrives in changeListenerCallback, which
 * reloads the list after a Save and makes room for the next window. minimumLetnik limits the
 * query, starts the new-batch form and follows the vintage that a form accepted. The static
 * functions at the end serve code that holds a copy of a batch and needs to know whether the
 * stored one still agrees with it.
 */
#include "PregledBazeSerija.h"

#include "ui/windows/WindowCommand.h"

#include "CreateSerijaAction.h"
#include "DnevnikSerija.h"
#include "EditSerijaAction.h"
#include "InsertSerijaAction.h"
#include "SerijaListener.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

#include <cmath>

namespace
{
    // Ends inside its WHERE clause, so that getQuery and readSerija can append further conditions
    // with AND. The left joins keep a batch in the list even when its variety, model or quality
    // has no row.
    const char* const batchQuery =
        "SELECT serija.id AS id,serija.oznaka AS oznaka,serija.letnik AS letnik,serija.stevilo AS stevilo,"
        "sorta.sorta AS sorta,model.oznaka as model,kvaliteta.oznaka as kvaliteta,serija.sorta AS sortaid,"
        "serija.model AS modelid,serija.kvaliteta AS kvalitetaid,serija.active AS active,model.volumen AS volumen,"
        "enota.oznaka AS modelenota,enota.SI AS modelenotaSI FROM serija LEFT JOIN sorta ON serija.sorta=sorta.id "
        "LEFT JOIN model ON serija.model=model.id LEFT JOIN kvaliteta ON serija.kvaliteta=kvaliteta.id LEFT JOIN "
        "enota ON enota.id=model.enota WHERE serija.active=1";

    constexpr double tolerance = 1e-6;
} // namespace

const ColumnSpec& PregledBazeSerija::getLayout()
{
    // Hidden columns are still part of each row, and the whole row goes to serija::fromXml, so the
    // ids and the bottle size are at hand without another query.
    static const ColumnSpec layout (
        "serija_", {"id", "sortaid", "modelid", "kvalitetaid", "active", "volumen", "modelenota", "modelenotaSI"},
        {"oznaka", "letnik", "stevilo", "sorta", "model", "kvaliteta"}, {2, 20, 20, 2, 2, 2}, {5, 5, 5, 8, 8, 5});
    return layout;
}

juce::String PregledBazeSerija::getQuery (int letnik)
{
    juce::String query (batchQuery);
    // -1 stands for no limit; 2020 keeps the batches of 2020 and later.
    if (letnik != -1)
        query << " AND serija.letnik>=" << letnik;
    return query + " ORDER BY id DESC";
}

PregledBazeSerija::PregledBazeSerija (int letnik, int editFlags, bool withCount)
    : PregledBaze (getQuery (letnik), editFlags, getLayout()), minimumLetnik (letnik), countForm (withCount)
{
    searchColumn = "sorta";
    table.getHeader().setSortColumnId (1, true);
    table.getHeader().setStretchToFitActive (true);
}

PregledBazeSerija::~PregledBazeSerija()
{
    // A child window that closes later would otherwise call back into a destroyed list.
    if (auto* child = childWindow.get())
        child->removeChangeListener (this);
}

//==============================================================================
void PregledBazeSerija::reloadData()
{
    // The limit may have moved since the last load, so the text is built anew. Without a limit the
    // query from the constructor still holds.
    if (minimumLetnik != -1)
        sql = getQuery (minimumLetnik);
    PregledBaze::reloadData();
}

void PregledBazeSerija::setEditMode (int flags)
{
    editMode = flags;
    updateTableContent();
}

bool PregledBazeSerija::buttonAction (int command)
{
    // The forms and the history say themselves that a child window is open.
    if (command == WindowCommand::showHistory)
        return moreAction();
    if (command == WindowCommand::insert)
        return insertAction();
    // With editing off, the edit command goes on to the base class.
    if (command == WindowCommand::edit && isEditing())
        return editAction();
    return PregledBaze::buttonAction (command);
}

bool PregledBazeSerija::cancelAction()
{
    notifyMWindowListener();
    setCloseWindow (true);
    return true;
}

bool PregledBazeSerija::insertAction()
{
    constexpr const char* tag = "PregledBazeSerija::insertAction";
    if (childWindow != nullptr)
    {
        // The command counts as handled although nothing new opens; the same holds in editAction
        // and moreAction.
        MostrelLog::write (tag, "edit/insert window is still active");
        return true;
    }

    // Emptied first, so that buttons set up for an earlier window, such as Print for the history,
    // do not turn up in this one.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::save, true, false);
    std::unique_ptr<CreateSerijaAction> form;
    // The list's own limit is the form's starting vintage; without a limit that is -1, for which
    // the form takes the current year.
    if (countForm)
        form = std::make_unique<InsertSerijaAction> (minimumLetnik);
    else
        form = std::make_unique<CreateSerijaAction> (minimumLetnik);
    childWindow = MostrelWindow::launchNormal ("Nova serija", std::move (form), this, this);
    return true;
}

bool PregledBazeSerija::editAction()
{
    if (childWindow != nullptr)
    {
        MostrelLog::write ("PregledBazeSerija::editAction", "edit/insert window is still active");
        return true;
    }

    // Without a selection nothing opens. The form reads the row while it is built and does not
    // keep it, so a later reload of the list cannot pull it away.
    if (auto* row = getSelectedRow())
    {
        clearButtons();
        addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
        addButton (TRANS ("Save"), WindowCommand::save, true, false);
        childWindow =
            MostrelWindow::launchNormal ("Uredi serija", std::make_unique<EditSerijaAction> (row), this, this);
    }
    return true;
}

bool PregledBazeSerija::moreAction()
{
    constexpr const char* tag = "PregledBazeSerija::moreAction";
    if (childWindow != nullptr)
    {
        MostrelLog::write (tag, "one window is still active");
        return true;
    }

    auto* row = getSelectedRow();
    if (row == nullptr)
        return true;

    const auto batch = serija::fromXml (row);
    if (batch.id <= 0)
    {
        MostrelLog::write (tag, "ERROR: ne prepoznam serije");
        return true;
    }

    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    auto history = createDnevnikSerija();
    // The batch has to be set before the load, so that the history is read for this batch when the
    // window opens.
    history->setSerijaIDN (batch, 1);
    history->reloadData();
    childWindow = MostrelWindow::launchNormal (TRANS ("ZgodovinaSerije"), std::move (history), this, this);
    return true;
}

bool PregledBazeSerija::deleteAction()
{
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        setErrorMessage (TRANS ("Ni izbrane vrstice"));
        return false;
    }

    const auto batch = serija::fromXml (row);
    if (!askOkCancel (TRANS ("Delete"), TRANS ("Want to delete") + serija::getText (batch), this))
        return false;

    // The result carries `active`: the batch is deactivated, its row stays.
    SQLtoXml::setDeleted (row, true);
    // Works on the rows flagged as deleted, here the one flagged just above, and finds them in the
    // database by id.
    const int deleted = saveDeleted ("id");
    MostrelLog::writeFormatted ("PregledBazeSerija::deleteAction", "%d rows deleted", deleted);
    // The selected row may be gone after the save, so the selection must not go on pointing to it.
    clearSelection();
    updateTableContent();
    repaint();
    return true;
}

void PregledBazeSerija::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    selectCell (rowNumber, columnId);

    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    if (isEditing())
    {
        // The first click of a double click selects the row; without this test the second would
        // take the selection away again.
        if (e.getNumberOfClicks() > 1)
            return;
        if (row == selectedRowElement)
            clearSelection();
        else
            selectedRowElement = row;
        return;
    }

    if (row == selectedRowElement)
        clearSelection();
    else
        selectedRowElement = row;

    // With editing off, a single click is already the choice. The exit value is set before the
    // notice because a listener reads it to learn how the window was left, as
    // changeListenerCallback does here. A list outside a window has no one to tell.
    if (window != nullptr)
    {
        window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
    }
}

void PregledBazeSerija::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() == WindowCommand::save)
    {
        // The cast fails for the history window and holds for the new and the edit form, as both
        // derive from CreateSerijaAction. A list without a limit stays without one; otherwise the
        // accepted vintage becomes the limit. In a list from 2022, a batch saved for 2020 lowers
        // it to 2020 and so appears after the reload.
        if (auto* form = dynamic_cast<CreateSerijaAction*> (child->getWindowAction()))
            if (minimumLetnik != -1)
                minimumLetnik = form->getAcceptedLetnik();
        reloadData();
        repaint();
    }
    // Comes last because the form read above belongs to the window. The null is also what lets
    // insertAction, editAction and moreAction open the next one.
    childWindow = nullptr;
}

//==============================================================================
PregledBazeSerija::ReadResult PregledBazeSerija::readSerija (serija& batch, SQLtoXml* data)
{
    constexpr const char* tag = "PregledBazeSerija::reloadSerija";
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    // batchQuery admits active batches only, so a deactivated batch gives noRow just as an unknown
    // id does.
    juce::String query (batchQuery);
    query << " AND serija.id=" << batch.id;
    auto result = data->sqlFetch (query);
    if (result == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze");
        // Kept apart from noRow because reloadCompareSet answers the two differently: a missing
        // row means the batch is out of use, while no answer says nothing about it.
        return ReadResult::noAnswer;
    }

    auto* rows = result->getChildByName ("DATA");
    const int count = rows != nullptr ? rows->getNumChildElements() : 0;
    if (count == 0)
        return ReadResult::noRow;
    if (count > 1)
        MostrelLog::write (tag, "ERROR: got " + juce::String (count) + " rows");

    // The caller's record is overwritten only here; with noAnswer and noRow it keeps its old
    // content. Of several rows the first is taken.
    batch = serija::fromXml (rows->getFirstChildElement());
    return ReadResult::found;
}

bool PregledBazeSerija::reloadSerija (serija& batch, SQLtoXml* data)
{
    return readSerija (batch, data) == ReadResult::found;
}

// Stops at the first field that differs and logs it with both values. The label of the bottle
// model is not compared, so renaming a model does not count as a change, while a new volume or
// unit does.
bool PregledBazeSerija::compare (const serija& a, const serija& b)
{
    // Returns false in each case, so that a mismatch can be logged and returned in one statement.
    const auto differs = [&a] (const char* field, const juce::String& x, const juce::String& y)
    {
        MostrelLog::write ("PregledBazeSerija::compare",
                           "id serije:" + juce::String (a.id) + " " + field + " does not match a:" + x + " b:" + y);
        return false;
    };
    // Fractions read back from text may differ in the last digits: 0.75 and 0.7500001 count as
    // equal, 120 and 121 bottles do not.
    const auto apart = [] (double x, double y) { return std::abs (x - y) > tolerance; };

    if (a.id != b.id)
        return differs ("id", juce::String (a.id), juce::String (b.id));
    if (a.oznaka != b.oznaka)
        return differs ("oznaka", a.oznaka, b.oznaka);
    if (a.letnik != b.letnik)
        return differs ("letnik", juce::String (a.letnik), juce::String (b.letnik));
    if (apart (a.stevilo, b.stevilo))
        return differs ("stevilo", juce::String (a.stevilo), juce::String (b.stevilo));
    if (a.sorta.id != b.sorta.id)
        return differs ("sorta.id", juce::String (a.sorta.id), juce::String (b.sorta.id));
    if (a.sorta.sorta != b.sorta.sorta)
        return differs ("sorta.sorta", a.sorta.sorta, b.sorta.sorta);
    if (a.model.id != b.model.id)
        return differs ("model.id", juce::String (a.model.id), juce::String (b.model.id));
    if (a.model.enota.oznaka != b.model.enota.oznaka)
        return differs ("model.enota.oznaka", a.model.enota.oznaka, b.model.enota.oznaka);
    if (apart (a.model.enota.SI, b.model.enota.SI))
        return differs ("model.enota.SI", juce::String (a.model.enota.SI), juce::String (b.model.enota.SI));
    if (apart (a.model.volumen, b.model.volumen))
        return differs ("model.volumen", juce::String (a.model.volumen), juce::String (b.model.volumen));
    if (a.kvaliteta != b.kvaliteta)
        return differs ("kvaliteta", juce::String (a.kvaliteta), juce::String (b.kvaliteta));
    return true;
}

// True means the caller's batch is no longer what is stored, because it was changed or taken out
// of use. False means it matches, but also that nothing could be compared: an id below 1 or no
// answer from the database.
bool PregledBazeSerija::reloadCompareSet (const serija& batch, SQLtoXml* data, juce::Component* owner)
{
    constexpr const char* tag = "PregledBazeSerija::reloadCompareSet";
    MostrelLog::write (tag, "tukaj");
    if (batch.id < 1)
        return false;

    // readSerija overwrites its argument, so it gets a copy and batch stays as the caller knew it
    // for the comparison.
    auto copy = batch;
    switch (readSerija (copy, data))
    {
        case ReadResult::noAnswer:
            return false;
        case ReadResult::noRow:
            // Deleted meanwhile: writing into it would bottle into a batch
            // nobody sees any more.
            MostrelLog::write (tag, "serija ni vec aktivna");
            return true;
        case ReadResult::found:
            break;
    }

    if (compare (copy, batch))
        return false;

    // Hands the stored state to an owner that can take it. For a null owner or one that is no
    // SerijaListener the cast gives null, and the result is still true.
    if (auto* listener = dynamic_cast<SerijaListener*> (owner))
        listener->setSerijaIDN (copy, 1);
    MostrelLog::write (tag, "gremo ven");
    return true;
}
