/*
 * Lists the wines of the vessel held in slot 1 and opens child windows to correct, add or trace
 * them. The rows come from one fixed query with the vessel's id appended, both at construction and
 * at each reload. Commands and double clicks set up the buttons, build a form or journal and
 * launch it as the single child window, with this browser as its listener. When the child reports
 * back, changeListenerCallback takes over its vessel, reloads the list and informs the opener if
 * it ended with OK, and in every case releases the child so that the next one can open.
 */
#include "PregledBazeVino.h"

#include "ui/windows/WindowCommand.h"
#include "PosodaStore.h"

#include "DnevnikVino.h"
#include "UrediZalog.h"
#include "VnosZalog.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // Counted from 1 among the shown columns: sorta, letnik, volumen. It has to follow the order
    // in getLayout, and matches the descending order of the query.
    constexpr int volumeColumn = 3;

    juce::String queryFor (int vessel)
    {
        return PregledBazeVino::wineQuery() + juce::String (vessel) + " ORDER BY volumen DESC";
    }
} // namespace

const juce::String& PregledBazeVino::wineQuery()
{
    // The text ends at the comparison with the vessel, so an id must follow. razmerje is a
    // percentage: 300 L beside another 100 L gives 100 * 300 / 400 = 75. Both sums skip volumes of
    // 0 or less, so the divisor is above 0 for each row returned. The left joins keep wines that
    // have no parcel or grower, and inactive records are flagged rather than dropped.
    static const juce::String query (
        "SELECT sorta.sorta AS sorta, vino.letnik AS letnik, zaloga.volumen AS volumen,1e2*zaloga.volumen/(SELECT "
        "SUM(z2.volumen) FROM zaloga AS z2 WHERE z2.volumen>0 AND z2.posoda = zaloga.posoda) AS razmerje, "
        "vinogradnik.ime AS vime, parcela.ime AS parcela,sorta.id AS sortaid,parcela.id AS parcelaid,vino.id AS "
        "vinoid,vino.active AS vactive,parcela.active AS pactive,sorta.active AS sactive FROM zaloga INNER JOIN vino "
        "ON zaloga.vino = vino.id INNER JOIN sorta ON vino.sorta = sorta.id LEFT JOIN parcela ON vino.parcela = "
        "parcela.id LEFT JOIN stranka AS vinogradnik ON parcela.vinogradnik = vinogradnik.id WHERE zaloga.volumen>0 "
        "AND zaloga.posoda = ");
    return query;
}

const ColumnSpec& PregledBazeVino::getLayout()
{
    // These names are the aliases in wineQuery, so renaming one there means renaming it here too.
    static const ColumnSpec layout (
        "odprtoaddartikel_", {"sortaid", "parcelaid", "vinoid", "vactive", "sactive", "pactive"},
        {"sorta", "letnik", "volumen", "razmerje", "vime", "parcela"}, {6, 20, 17, 16, 2, 2}, {10, 5, 8, 5, 10, 10});
    return layout;
}

PregledBazeVino::PregledBazeVino() : PregledBaze (queryFor (-1), 0, getLayout()), PosodaListener (1)
{
    table.getHeader().setSortColumnId (volumeColumn, false);
    table.getHeader().setStretchToFitActive (true);
}

PregledBazeVino::PregledBazeVino (const posoda& vessel)
    : PregledBaze (queryFor (vessel.id), 0, getLayout()), PosodaListener (1)
{
    table.getHeader().setSortColumnId (volumeColumn, false);
    PosodaListener::setPosodaIDN (vessel, 1);
}

PregledBazeVino::~PregledBazeVino() = default;

vino PregledBazeVino::interpretXml (const juce::XmlElement* row)
{
    return vino::interpretXml (row);
}

void PregledBazeVino::reloadPosoda()
{
    // This points at a row of the result about to be replaced, so it is forgotten before the query
    // runs.
    lastClicked = nullptr;
    sqlQuery (queryFor (getPosoda (1).id));
}

void PregledBazeVino::updateTableContent()
{
    PregledBaze::updateTableContent();
    repaint();
}

bool PregledBazeVino::childOpen()
{
    if (childWindow == nullptr)
        return false;
    MostrelLog::write ("PregledBazeVino::buttonAction", "one window is still open");
    return true;
}

bool PregledBazeVino::buttonAction (int command)
{
    if (childOpen())
        return true;

    if (command == WindowCommand::showHistory)
    {
        showZgodovinaVina (true);
        return true;
    }

    if (command == WindowCommand::edit)
    {
        const bool result = editAction();
        closeWindow = false;
        return result;
    }

    return PregledBaze::buttonAction (command);
}

posoda PregledBazeVino::freshVessel()
{
    // Works on a copy: slot 1 stays as it is, and if the read fails the form gets the copy held so
    // far.
    auto vessel = getPosoda (1);
    if (vessel.id > 0)
        PosodaStore::reloadPosoda (vessel, this);
    return vessel;
}

bool PregledBazeVino::editAction()
{
    closeWindow = false;
    if (childWindow != nullptr)
        return true;

    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        showMessage (2, TRANS ("Edit"), TRANS ("Ni izbranega vina"), this);
        return true;
    }

    // The buttons live in this browser's own window setup, which is passed to the launch, so those
    // left from an earlier child must go first.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::ok);
    auto form = std::make_unique<UrediZalog> (row, freshVessel());
    childWindow = MostrelWindow::launchNormal (TRANS ("UrediZalog"), std::move (form), this, this);
    return true;
}

bool PregledBazeVino::insertAction()
{
    closeWindow = false;
    if (childWindow != nullptr)
        return true;

    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::ok);
    auto form = std::make_unique<VnosZalog>();
    form->setPosodaIDN (freshVessel(), 1);
    childWindow = MostrelWindow::launchNormal (TRANS ("VnosZalog"), std::move (form), this, this);
    return true;
}

void PregledBazeVino::showZgodovinaVina (bool all)
{
    if (childWindow != nullptr)
        return;

    juce::StringArray ids;
    if (all)
    {
        const auto& rows = getRows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            ids.add (juce::String ((*it)->getIntAttribute ("vinoid", 0)));
    }
    else
    {
        auto* row = getSelectedRow();
        if (row == nullptr)
            return;
        ids.add (juce::String (row->getIntAttribute ("vinoid", 0)));
    }

    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close);
    addButton (TRANS ("Print"), WindowCommand::print);

    // The ids form a bracketed list, last row first: rows with vinoid 7 and then 12 give "(12,7)".
    auto journal = createDnevnikVino ("(" + ids.joinIntoString (",") + ")");
    if (journal == nullptr)
    {
        showMessage (2, TRANS ("Edit"), TRANS ("Ni izbranega vina"), this);
        return;
    }

    // Only the journal of all wines is given the vessel; that of a single wine is chosen by its id
    // alone.
    if (all)
        journal->setPosodaIDN (getPosoda (1), 1);
    childWindow = MostrelWindow::launchNormal (TRANS ("ZgodovinaVina"), std::move (journal), this, this);
}

void PregledBazeVino::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    // The base class handles the click first, because showZgodovinaVina (false) works from the
    // selected row, not from rowNumber.
    PregledBaze::cellClicked (rowNumber, columnId, e);
    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    if (e.getNumberOfClicks() > 1)
    {
        lastClicked = row;
        showZgodovinaVina (false);
    }
    else if (row == lastClicked)
    {
        // Forgetting the row as well makes clicks alternate: the first selects, the second
        // deselects, and a third, separate click counts as a first one again.
        clearSelection();
        lastClicked = nullptr;
    }
    else
    {
        lastClicked = row;
    }
}

void PregledBazeVino::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child != nullptr && source == static_cast<juce::ChangeBroadcaster*> (child)
        && child->getExitValue() == WindowCommand::ok)
    {
        // The vessel is taken while the child still exists, and before the reload, which queries
        // by the id in slot 1. A child that holds no vessel leaves the slot as it was.
        if (auto* vessels = dynamic_cast<PosodaListener*> (child->getWindowAction()))
            setPosodaIDN (vessels->getPosoda (1), 1);
        reloadPosoda();
        updateTableContent();
        // The exit value is set before the notification so that the opener finds it when it is
        // called.
        if (window != nullptr)
            window->setExitValue (WindowCommand::contentChanged);
        notifyMWindowListener();
    }
    // Runs for Cancel and Close too; while a child is held, childOpen turns down every further
    // command.
    childWindow = nullptr;
}
