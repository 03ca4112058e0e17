/*
 * Lists the current version of each business premises and decides by its status what may be done
 * with it. A status of 1 or more blocks editing and turns deletion into a deregistration through
 * odjaviProstor(); at 0 the row can be edited or deleted. Insert and edit open AddProstor through
 * openForm(), and the callback reloads the list when that form reports back.
 */
#include "PregledBazeProstor.h"
#include "ui/windows/WindowCommand.h"
#include "AddProstor.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // Header column id of the label, used for sorting; it has to follow if the columns are
    // renumbered.
    constexpr int labelColumn = 3;
} // namespace

const juce::String& PregledBazeProstor::listQuery()
{
    // The newest row per label is picked before active is tested. If a label has row 4 active and
    // row 9 inactive, 9 is picked and the label isn't listed; testing active inside the subquery
    // would bring the outdated row 4 back.
    static const juce::String query (
        "SELECT id,taxnumber,oznakapp,prijava,tip,kataster,stavba,delstavbe,ulica,hisna,hisnadodatno,obcina,mesto,"
        "postna,veljava,opombe,mesid,status,active FROM (SELECT max(id) AS maxid FROM fubprem GROUP BY oznakapp) AS "
        "ll INNER JOIN fubprem ON fubprem.id=ll.maxid WHERE active");
    return query;
}

const ColumnSpec& PregledBazeProstor::getListLayout()
{
    // Both number lists run alongside the 14 names of the second list and must change together
    // with it.
    static const ColumnSpec layout ("prostor_", {"id", "taxnumber", "tip", "mesid", "active"},
                                    {"oznakapp", "status", "kataster", "stavba", "delstavbe", "ulica", "hisna",
                                     "hisnadodatno", "obcina", "mesto", "postna", "veljava", "opombe", "prijava"},
                                    {2, 25, 2, 2, 2, 2, 2, 2, 2, 2, 2, 22, 6, 25},
                                    {10, 4, 6, 5, 5, 8, 5, 5, 8, 8, 5, 11, 20, 4});
    return layout;
}

PregledBazeProstor::PregledBazeProstor (int editFlags) : FormEditedBrowser (listQuery(), editFlags, getListLayout())
{
    table.getHeader().setSortColumnId (labelColumn, true);
    // Has to be a column name of the query, here the same column the list is sorted by.
    searchColumn = "oznakapp";
}

PregledBazeProstor::~PregledBazeProstor() = default;

void PregledBazeProstor::updateTableContent()
{
    MostrelLog::write ("PregledBazeProstor::updateTableContent", "updating table content");
    PregledBaze::updateTableContent();
    repaint();
}

void PregledBazeProstor::openForm (const juce::XmlElement* row, bool asNew, const juce::String& title)
{
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Ok"), WindowCommand::ok, true, false);

    childWindow = MostrelWindow::launchNormal (title, std::make_unique<AddProstor> (row, asNew), this, this);
    closeWindow = false;
}

bool PregledBazeProstor::insertAction()
{
    const juce::XmlElement* source = nullptr;
    if (auto* row = getSelectedRow())
    {
        // The list can be destroyed while the question is open, so no member may be touched until
        // this pointer has been checked.
        juce::Component::SafePointer<PregledBazeProstor> alive (this);
        const int answer = askYesNoCancel (1, TRANS ("Dodaj prostor"), TRANS ("Prenesi podatke prostora v nov?"), this);
        if (alive == nullptr)
            return false;
        // 0 is Cancel and opens nothing, 1 copies the selected row, and any other answer leaves
        // source null for an empty form. Cancel sets closeWindow itself because it never reaches
        // openForm().
        if (answer == 0)
        {
            closeWindow = false;
            return true;
        }
        if (answer == 1)
        {
            MostrelLog::write ("PregledBazeProstor::insertAction", "nov prostor se bo nalozil iz izbranega");
            source = row;
        }
    }

    openForm (source, true, TRANS ("Dodaj prostor"));
    return true;
}

bool PregledBazeProstor::editAction()
{
    closeWindow = false;
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        showMessage (3, TRANS ("Uredi prostor"), TRANS ("prostor ni izbran"), this);
        return true;
    }
    // A row without a status counts as 0 and may be edited.
    if (row->getIntAttribute ("status", 0) >= 1)
    {
        showMessage (3, TRANS ("Uredi prostor"), TRANS ("prostor ni odjavljen"), this);
        return true;
    }

    openForm (row, false, TRANS ("Uredi prostor"));
    return true;
}

// True also covers a refusal or a declined question, where the user has already had a box; false
// goes with an error text for the caller to show.
bool PregledBazeProstor::deleteAction()
{
    constexpr const char* tag = "PregledBazeProstor::deleteAction";
    closeWindow = false;
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        showMessage (3, TRANS ("Zbrisi prostor"), TRANS ("prostor ni izbran delete"), this);
        return true;
    }

    if (row->getIntAttribute ("status", 0) > 0)
    {
        const auto label = row->getStringAttribute ("oznakapp");
        // Only a clear Yes goes on, so No and Cancel both leave the premises registered.
        if (askYesNoCancel (1, TRANS ("Zbrisi prostor"), TRANS ("Odjavi prostor?") + label, this) != 1)
            return true;

        MostrelLog::write (tag, "izbrani prostor " + label + " se bo odjavil");
        // Both failure codes, -1 and -2, end here. The comparison works on translated text, so the
        // key must stay identical to the one odjaviProstor() sets.
        if (odjaviProstor() != 0)
        {
            // A premises closed at the tax administration whose row says
            // otherwise needs its own words: the user must not send it again.
            if (getErrorMessage() != TRANS ("Business Premise closed on FURS but not written to database!"))
                setErrorMessage (TRANS ("prostor odjava action failed"));
            return false;
        }

        // The row still shows the premises registered, and Edit refuses it.
        setReferencedRow ("id", row->getStringAttribute ("id"));
        reloadData();
        return true;
    }

    // Only unregistered premises get this far, so nothing is sent to the tax administration.
    if (!deleteActionAsk ("oznakapp"))
        return true;

    if (saveDeleted ("id") > 0)
    {
        updateTableContent();
        return true;
    }

    setErrorMessage (TRANS ("prostor delete action failed"));
    return false;
}

void PregledBazeProstor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeProstor::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    reloadAfterChild (childWindow, source, true);

    MostrelLog::write (tag, "done");
}
