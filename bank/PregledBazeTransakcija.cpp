/*
 * Lists the active transactions of one bank statement and turns a row into a transakcija record
 * for the editor or the payment offer. The aliases in the query, the column names in the layout
 * and the attributes read by getTransakcijaDetails are the same words, so a renamed column has to
 * change in all three. New and Edit share openEditor, which allows one child window at a time.
 * When that window closes, changeListenerCallback frees the slot and reloads the rows unless the
 * exit value was close.
 */
#include "PregledBazeTransakcija.h"

#include "ui/windows/WindowCommand.h"

#include "TransakcijaEditor.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

PregledBazeTransakcija::PregledBazeTransakcija (int bizpisekId, int editFlag)
    : PregledBaze (getQuery (bizpisekId), editFlag, getLayout()), statementId (bizpisekId)
{
    setName ("PregledBazeTransakcija");
    auto& header = table.getHeader();
    header.setSortColumnId (1, true);
    header.setStretchToFitActive (false);
    for (int id : {7, 8, 9})
        header.setColumnVisible (id, false);
}

PregledBazeTransakcija::~PregledBazeTransakcija() = default;

juce::String PregledBazeTransakcija::getQuery (int bizpisekId)
{
    // The LEFT JOINs keep a transaction that has no invoice, account, bank or holder yet in the
    // list, with those columns empty. The text is built once and shared, since only the statement
    // id differs between calls.
    static const juce::String select =
        "SELECT transakcija.id AS id,stranka.ime AS nosilec,transakcija.oznaka AS oznaka,transakcija.datum AS datum,"
        "transakcija.sklic AS sklic,racun.oznaka AS racun,bizpisek.oznaka AS bizpisek,iban.iban AS iban,"
        "banka.swift AS swift,transakcija.dobro AS dobro,transakcija.breme AS breme,transakcija.active as active, "
        "racun.id AS racunid,iban.id AS ibanid, iban.stranka AS ibannosilec, transakcija.bizpisek AS bizpisekid, "
        "bizpisek.oznaka AS bizpisekoznaka FROM transakcija LEFT JOIN racun ON racun.id=transakcija.racun "
        "LEFT JOIN bizpisek ON bizpisek.id=transakcija.bizpisek LEFT JOIN iban ON iban.id=transakcija.iban "
        "LEFT JOIN banka ON banka.id=iban.banka LEFT JOIN stranka ON stranka.id=iban.stranka "
        "WHERE transakcija.active=1";
    return select + " AND bizpisek.id=" + juce::String (bizpisekId);
}

const ColumnSpec& PregledBazeTransakcija::getLayout()
{
    static const ColumnSpec layout (
        "transakcija_", {"id", "ibanid", "racunid", "bizpisekid", "ibannosilec", "active", "bizpisekoznaka"},
        {"nosilec", "oznaka", "datum", "sklic", "racun", "bizpisek", "iban", "swift", "dobro", "breme"},
        {6, 6, 22, 6, 6, 2, 3, 2, 11, 11}, {15, 30, 15, 25, 15, 10, 20, 10, 15, 15});
    return layout;
}

transakcija PregledBazeTransakcija::getTransakcijaDetails (const juce::XmlElement* row)
{
    transakcija record;
    if (row == nullptr)
        return record;

    // A column the row lacks keeps the default the record was built with, while a column that is
    // present but empty reads as 0: racunid="" gives invoice id 0.
    auto integer = [row] (const char* column, int empty)
    { return row->hasAttribute (column) ? row->getStringAttribute (column).getIntValue() : empty; };

    record.id = integer ("id", record.id);
    record.bizpisek = integer ("bizpisekid", record.bizpisek);
    record.bizpisekOznaka = row->getStringAttribute ("bizpisekoznaka");
    record.invoice.id = integer ("racunid", record.invoice.id);
    record.invoice.oznaka = row->getStringAttribute ("racun");
    record.oznaka = row->getStringAttribute ("oznaka");
    record.datum = row->getStringAttribute ("datum");
    record.sklic = row->getStringAttribute ("sklic");
    record.dobro = Decimal::fromText (row->getStringAttribute ("dobro"));
    record.breme = Decimal::fromText (row->getStringAttribute ("breme"));
    record.account.id = integer ("ibanid", record.account.id);
    record.account.holder.id = integer ("ibannosilec", record.account.holder.id);
    record.account.holder.ime = row->getStringAttribute ("nosilec");
    record.account.bank.swift = row->getStringAttribute ("swift");
    record.account.IBAN = row->getStringAttribute ("iban");
    record.active = row->getBoolAttribute ("active", record.active);
    return record;
}

//==============================================================================
void PregledBazeTransakcija::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    // With editing on, the click goes to clickToEdit alone, so the window below is not told of a
    // choice.
    if (isEditing())
    {
        clickToEdit (rowNumber, columnId, e);
        return;
    }

    selectCell (rowNumber, columnId);
    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    // A second click on the chosen row lets it go, yet the window is still notified below, so a
    // listener can get the select exit value with no row chosen.
    if (row == selectedRowElement)
        dropPickedRow();
    else
        pickRow (rowNumber, row);
    if (window != nullptr)
    {
        window->setExitValue (WindowCommand::select);
        notifyMWindowListener();
    }
}

void PregledBazeTransakcija::pickRow (int rowNumber, juce::XmlElement* row)
{
    PregledBaze::pickRow (rowNumber, row);
    table.selectRow (rowNumber);
}

bool PregledBazeTransakcija::insertAction()
{
    // This needs no chosen row: without one, getTransakcijaDetails gives the empty record and the
    // editor starts blank.
    openEditor (true);
    return true;
}

bool PregledBazeTransakcija::editAction()
{
    // Cleared before the row is checked, so that Edit with nothing chosen leaves the browser open
    // too.
    closeWindow = false;
    if (getSelectedRow() != nullptr)
        openEditor (false);
    return true;
}

void PregledBazeTransakcija::openEditor (bool isNew)
{
    closeWindow = false;
    if (childWindow != nullptr)
        return;

    // The buttons are made anew for each opening, so Cancel and Save do not pile up from one
    // editor to the next.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    const auto record = getTransakcijaDetails (getSelectedRow());
    childWindow = MostrelWindow::launchNormal (TRANS (isNew ? "Dodaj Transakcijo" : "Uredi Transakcijo"),
                                               std::make_unique<TransakcijaEditor> (record, isNew), this, this);
}

void PregledBazeTransakcija::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* closed = dynamic_cast<MWindow*> (source);
    if (closed == nullptr)
    {
        // Sources other than a closing window belong to the base class.
        MostrelWindowSetup::changeListenerCallback (source);
        return;
    }

    childWindow = nullptr;
    // Cancel carries the close value and changes nothing; after another exit value the rows are
    // read again from the database, as the editor does not touch the row it was opened on.
    if (closed->getExitValue() != WindowCommand::close)
    {
        reloadData();
        repaint();
    }
}
