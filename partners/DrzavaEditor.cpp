/*
 * Builds the form of one country and writes it to table drzava. Name, short code and EU flag live
 * in juce::Value objects shared with the property rows; save() copies them into record, checks the
 * two texts and runs an INSERT or UPDATE. okAction() calls save() and tells the window whether it
 * may close.
 */
#include "DrzavaEditor.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // Both texts are escaped; the EU flag becomes the literal 1 or 0. A new country starts out
    // active.
    juce::String drzavaInsert (const drzava& r)
    {
        return "INSERT INTO drzava(ime,kratica,eu,active) VALUES('" + escapeSQL (r.ime) + "','" + escapeSQL (r.kratica)
               + "','" + (r.eu ? "1" : "0") + "','1')";
    }

    // The WHERE clause relies on record.id being the id of a stored country, so this is used for
    // an edited record and not for a new one.
    juce::String drzavaUpdate (const drzava& r)
    {
        return "UPDATE drzava SET active=1,ime='" + escapeSQL (r.ime) + "',eu=" + (r.eu ? "1" : "0") + ",kratica='"
               + escapeSQL (r.kratica) + "' WHERE id = " + juce::String (r.id);
    }
} // namespace

DrzavaEditor::DrzavaEditor (const drzava& r, bool isNewCountry)
    : record (r), ime (r.ime), kratica (r.kratica), eu (r.eu), isNew (isNewCountry)
{
    panel.addProperties ({new MostrelTextPropertyComponent (ime, TRANS ("drzava_ime"), 200, false),
                          new MostrelTextPropertyComponent (kratica, TRANS ("drzava_kratica"), 200, false),
                          new MostrelBooleanPropertyComponent (eu, TRANS ("drzava_eu"), TRANS ("drzava_eu_button"))});
    addAndMakeVisible (panel);
    setSize (400, 300);
}

DrzavaEditor::~DrzavaEditor() = default;

void DrzavaEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

bool DrzavaEditor::save()
{
    record.ime = ime.toString();
    if (record.ime.isEmpty())
    {
        MostrelLog::write ("DrzavaEditor::save", "Empty Drzava opis!");
        setErrorMessage (TRANS ("drzava nima imena"));
        return false;
    }

    record.kratica = kratica.toString();
    if (record.kratica.isEmpty())
    {
        MostrelLog::write ("DrzavaEditor::save", "Empty Drzava kratica!");
        setErrorMessage (TRANS ("drzava nima kratice"));
        return false;
    }

    // Needs no check, as both states are valid.
    record.eu = (bool) eu.getValue();

    SQLtoXml data;
    if (isNew)
    {
        if (!data.sqlQueryNA (drzavaInsert (record)))
        {
            setErrorMessage (TRANS ("Napaka pri dodajanju drzave z imenom ") + record.ime);
            return false;
        }
        // Must follow the INSERT on the same data object directly; the id lets the opener find the
        // new country through getRecord().
        record.id = data.lastInsertedID();
    }
    else if (!data.sqlQueryNA (drzavaUpdate (record)))
    {
        setErrorMessage (TRANS ("Napaka pri spreminjanju drzave z imenom ") + record.ime);
        return false;
    }

    // Reached after a successful write, and both statements set active to 1.
    record.active = true;
    return true;
}

bool DrzavaEditor::okAction()
{
    if (!save())
    {
        // Keeps the window open, with the error text that save() has set.
        closeWindow = false;
        return false;
    }

    // The flag has to be in place before the notification, which is where the window learns that
    // the form is done.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}
