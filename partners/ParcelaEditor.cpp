/*
 * Edits one plot record and writes it to the database. Text rows work on shared values that save()
 * copies into the record, while grower and country come as whole records from their pickers,
 * because the table stores their ids. save() checks name, grower and country in that order and
 * stops at the first failure, before a database session is opened. okAction() turns the result
 * into closing the window or keeping it open.
 */
#include "ParcelaEditor.h"

#include "ColumnWidths.h"
#include "DrzavaTableButtonPropertyComponent.h"
#include "StrankaValButton.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int growerKind = 2;
    constexpr int formLimit = 200;

    // Texts are escaped because a quote in a name would otherwise end the SQL string; the ids are
    // integers and need no escaping.
    juce::String parcelaInsert (const parcela& p)
    {
        return "INSERT INTO parcela(ime,vinogradnik,gerkpid,drzava,active) VALUES('" + escapeSQL (p.ime) + "','"
               + juce::String (p.vinogradnik.id) + "','" + escapeSQL (p.gerkpid) + "','" + juce::String (p.drzava.id)
               + "','1')";
    }

    juce::String parcelaUpdate (const parcela& p)
    {
        return "UPDATE parcela SET active=1,ime='" + escapeSQL (p.ime)
               + "',vinogradnik=" + juce::String (p.vinogradnik.id) + ",gerkpid='" + escapeSQL (p.gerkpid)
               + "',drzava=" + juce::String (p.drzava.id) + " WHERE id = " + juce::String (p.id);
    }
} // namespace

ParcelaEditor::ParcelaEditor (const parcela& r, bool isNewPlot)
    : StrankaListener (1), record (r), ime (r.ime), vinogradnikIme (r.vinogradnik.ime), gerkpid (r.gerkpid),
      isNew (isNewPlot)
{
    juce::Array<juce::PropertyComponent*> rows;
    // The server would cut a longer name without a word: the row takes no more.
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (
                  ime, TRANS ("parcela_parcela"), ColumnWidths::limit ("parcela", "ime", formLimit), false));
    // addRow hands back a pointer to the row, so the form can still reach it after the panel owns
    // it.
    growerRow = MostrelPropertyPanel::addRow (
        rows, std::make_unique<StrankaValButton> (growerKind, vinogradnikIme, TRANS ("parcela_vime"), this, 1, 0));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (gerkpid, TRANS ("parcela_gerkpid"), formLimit, false));
    countryRow =
        MostrelPropertyPanel::addRow (rows, std::make_unique<DrzavaTableButtonPropertyComponent> (
                                                TRANS ("drzava_naslov_okna"), record.drzava.ime, "drzava", this, 0));
    // The row's constructor received only the country's name. This passes the whole record with
    // its id, which save() reads back through getDrzava().
    countryRow->setIDN (record.drzava, 1);
    panel.addProperties (rows);
    addAndMakeVisible (panel);
    setSize (400, 300);
}

ParcelaEditor::~ParcelaEditor() = default;

void ParcelaEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

void ParcelaEditor::setStrankaIDN (const stranka& grower, int which)
{
    StrankaListener::setStrankaIDN (grower, which);
    // Only this call changes the grower's id; the name shown in the row is display text that
    // save() does not read.
    record.vinogradnik = getStranka (1);
}

bool ParcelaEditor::save()
{
    constexpr const char* tag = "ParcelaEditor::save";

    record.ime = ime.toString();
    if (record.ime.isEmpty())
    {
        MostrelLog::write (tag, "Empty parcela name!");
        setErrorMessage (TRANS ("Parcela nima imena"));
        return false;
    }

    if (record.vinogradnik.id < 1)
    {
        setErrorMessage (TRANS ("Vinogradnik ni dolocen"));
        return false;
    }

    record.gerkpid = gerkpid.toString();

    const auto country = countryRow->getDrzava();
    // The country is checked before it is copied, so a refused one leaves the record's country as
    // it was.
    if (country.id < 1)
    {
        setErrorMessage (TRANS ("Drzava ni dolocena"));
        return false;
    }
    record.drzava = country;

    SQLtoXml data;
    if (isNew)
    {
        if (!data.sqlQueryNA (parcelaInsert (record)))
        {
            setErrorMessage (TRANS ("Napaka pri spreminjanju parcele z imenom ") + record.ime);
            return false;
        }
        // The id is read through the same session that ran the insert, straight after it.
        record.id = data.lastInsertedID();
    }
    else if (!data.sqlQueryNA (parcelaUpdate (record)))
    {
        setErrorMessage (TRANS ("Napaka pri spreminjanju parcele z imenom ") + record.ime);
        return false;
    }

    record.active = true;
    return true;
}

bool ParcelaEditor::okAction()
{
    if (!save())
    {
        // Cleared explicitly so that a refused form stays open with its error text.
        closeWindow = false;
        return false;
    }

    // Set before the notification, so that the listener already finds the window marked for
    // closing.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}
