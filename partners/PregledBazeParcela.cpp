/*
 * Lists the active plots together with grower and country, and edits them through ParcelaEditor.
 * The constructor hands the shared query and layout to CodeListBrowser, then sets the sort order
 * and hides two country columns. Deleting asks first and then deactivates the rows. When the form
 * window reports anything but a cancel, the list is loaded again and the saved plot is passed to
 * the opener.
 */
#include "PregledBazeParcela.h"

#include "ui/windows/WindowCommand.h"

#include "ParcelaEditor.h"

#include "data/system/MostrelLog.h"

namespace
{
    // Column ids are the positions in the query, from 1.
    constexpr int parcelaColumn = 2;
    // Counted in getQuery's SELECT list: parcelaid is 1, drzavaime 7, drzavakratica 8 and drzavaeu
    // 9. Inserting a column before these shifts the numbers, and the wrong columns would be
    // hidden.
    constexpr int drzavaimeColumn = 7;
    constexpr int drzavaeuColumn = 9;
} // namespace

const juce::String& PregledBazeParcela::getQuery()
{
    // The LEFT JOINs keep a plot listed when its grower or country is missing; an inner join would
    // drop it.
    static const juce::String query =
        "SELECT parcela.id AS parcelaid,parcela.ime AS parcela,parcela.vinogradnik AS strankaid,"
        "vinogradnik.ime AS vime,vinogradnik.naselje AS vnaslov,parcela.gerkpid AS gerkpid,"
        "drzava.ime AS drzavaime,drzava.kratica AS drzavakratica,drzava.eu AS drzavaeu,drzava.id AS drzavaid,"
        "parcela.active as active FROM parcela LEFT JOIN stranka AS vinogradnik ON parcela.vinogradnik = "
        "vinogradnik.id LEFT JOIN drzava ON drzava.id=parcela.drzava WHERE parcela.active=1";
    return query;
}

const ColumnSpec& PregledBazeParcela::getLayout()
{
    static const ColumnSpec layout ("parcela_", {"parcelaid", "strankaid", "active", "drzavaid"},
                                    {"parcela", "vime", "vnaslov", "gerkpid", "drzavaime", "drzavakratica", "drzavaeu"},
                                    {6, 2, 2, 2, 2, 2, 25}, {10, 10, 10, 10, 15, 10, 5});
    return layout;
}

PregledBazeParcela::PregledBazeParcela (bool editing)
    : CodeListBrowser (getQuery(), editing ? 1 : 0, getLayout(), "parcela")
{
    auto& header = table.getHeader();
    header.setSortColumnId (parcelaColumn, true);
    // Name and EU flag stay in the rows for code that reads them, while the country code remains
    // the visible country column.
    header.setColumnVisible (drzavaimeColumn, false);
    header.setColumnVisible (drzavaeuColumn, false);
}

PregledBazeParcela::~PregledBazeParcela()
{
    // The form window may still be open and must not report to a deleted browser.
    if (auto* form = childWindow.get())
        form->removeChangeListener (this);
}

std::unique_ptr<MostrelWindowAction> PregledBazeParcela::createEditor (const juce::XmlElement* row, bool isNew)
{
    // A new plot starts as a copy of the selected one, or in the home country.
    return std::make_unique<ParcelaEditor> (parcela::fromXml (row), isNew);
}

juce::String PregledBazeParcela::getEditorTitle (bool isNew) const
{
    return isNew ? TRANS ("Dodaj Parcelo") : TRANS ("Uredi Parcelo");
}

bool PregledBazeParcela::deleteAction()
{
    closeWindow = false;
    // Both the remembered row and the table's own selection must exist; either one missing counts
    // as nothing selected.
    if (getSelectedRow() == nullptr || table.getNumSelectedRows() == 0)
    {
        setErrorMessage (TRANS ("Parcela ni izbrana"));
        return false;
    }

    // Declining the question is not an error, so the result is true and no message is set.
    if (!deleteActionAsk ("parcela"))
        return true;

    return deactivateDeleted ("parcelaid", "PregledBazeParcela::deleteAction");
}

void PregledBazeParcela::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    const int exitValue = child->getExitValue();
    childWindow = nullptr;
    if (exitValue == WindowCommand::close)
        return;

    if (auto* form = dynamic_cast<ParcelaEditor*> (child->getWindowAction()))
    {
        // The id is set before the reload because the old row objects do not survive it; the plot
        // has to be found again by its parcelaid.
        setReferencedRow ("parcelaid", juce::String (form->getParcela().id));
        reloadData();
        handSelectionToOpener();
        return;
    }

    // Reached when the window's action is not a ParcelaEditor: there is no saved id to select, so
    // the list is refreshed and the opener is not told.
    reloadData();
    repaint();
}
