/*
 * Lists the active cash registers and opens AddBlagajna to add or edit one. The insert and edit
 * actions both go through openForm(), which keeps the form's window in childWindow; when that
 * window reports a change, the callback uses it to reload the list. Deleting needs no form and
 * reloads directly.
 */
#include "PregledBazeBlagajna.h"
#include "ui/windows/WindowCommand.h"
#include "AddBlagajna.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

juce::String PregledBazeBlagajna::listQuery (int premisesId)
{
    juce::String query ("SELECT b.id AS id,b.oznaka AS oznaka,b.opis AS opis,b.prostor AS prostor,p.oznakapp AS "
                        "oznakapp,b.active AS active FROM blagajna AS b LEFT JOIN fubprem AS p ON b.prostor=p.id "
                        "WHERE b.active>0");
    // 0 is a real filter and only a negative id lists all: 3 appends " AND b.prostor=3", -1
    // appends nothing. The left join keeps a register whose premises row isn't found, with an
    // empty label.
    if (premisesId >= 0)
        query << " AND b.prostor=" << juce::String (premisesId);
    return query;
}

const ColumnSpec& PregledBazeBlagajna::getListLayout()
{
    // The last two lists have one number for each column of the second name list, so a column
    // added there needs an entry in both.
    static const ColumnSpec layout ("blagajna_", {"id", "prostor", "active"}, {"oznaka", "opis", "oznakapp"}, {2, 6, 2},
                                    {8, 20, 15});
    return layout;
}

// Query and layout come from static functions because the base class needs them before this
// object's own members exist.
PregledBazeBlagajna::PregledBazeBlagajna (int editFlags, juce::Component* parentComponent, int premisesId)
    : FormEditedBrowser (listQuery (premisesId), editFlags, getListLayout()), parent (parentComponent)
{
}

PregledBazeBlagajna::~PregledBazeBlagajna() = default;

void PregledBazeBlagajna::updateTableContent()
{
    MostrelLog::write ("PregledBazeBlagajna::updateTableContent", "updating table content");
    PregledBaze::updateTableContent();
    repaint();
}

void PregledBazeBlagajna::openForm (const juce::XmlElement* row, bool asNew, const juce::String& title)
{
    // Clearing first keeps the buttons of an earlier form from piling up.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);

    childWindow = MostrelWindow::launchNormal (title, std::make_unique<AddBlagajna> (row, parent.getComponent(), asNew),
                                               this, this);
    closeWindow = false;
}

bool PregledBazeBlagajna::insertAction()
{
    // The selection may be null, which gives a form without a template; asNew is what separates
    // this call from an edit of the same row.
    openForm (getSelectedRow(), true, TRANS ("Dodaj blagajna"));
    return true;
}

bool PregledBazeBlagajna::editAction()
{
    closeWindow = false;
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        showMessage (2, TRANS ("Uredi blagajna"), TRANS ("blagajna ni izbrana"), this);
        return true;
    }
    openForm (row, false, TRANS ("Uredi blagajna"));
    return true;
}

bool PregledBazeBlagajna::deleteAction()
{
    closeWindow = false;
    if (!deleteActionAsk ("oznaka"))
        return true;

    // The reload runs only when something was deleted; the query's active>0 then leaves those rows
    // out.
    if (saveDeleted ("id") > 0)
        reloadData();
    return true;
}

void PregledBazeBlagajna::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeBlagajna::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    reloadAfterChild (childWindow, source, true);

    MostrelLog::write (tag, "done");
}
