/*
 * Fills the inherited batch form from one browser row and writes it back with a single UPDATE on
 * the id that came with the row. saveAction builds its SQL from batch alone, not from the form's
 * bound values, so prepareToSaveAction has to succeed first.
 */
#include "EditSerijaAction.h"

#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "partners/SortaButtonPropertyComponent.h"

EditSerijaAction::EditSerijaAction (const juce::XmlElement* row) : CreateSerijaAction (0)
{
    if (row != nullptr)
    {
        batch = serija::fromXml (row);
        holdsBatch = true;

        labelValue = batch.oznaka;
        // The accepted vintage stays 0 until the typing check takes this one.
        letnikValue = batch.letnik;
        sortaPicker->setIDN (batch.sorta);
        variety = batch.sorta;
        modelValue = batch.model.id;
        kvalitetaValue = batch.kvaliteta;
        steviloValue = doubleToIntString (batch.stevilo);
    }
    addCountSection();
}

bool EditSerijaAction::saveAction()
{
    if (!prepareToSaveAction())
        return false;

    bool stored = false;
    {
        SQLtoXml data;
        stored = data.sqlQueryNA (
            "UPDATE serija SET oznaka=" + quoted (batch.oznaka) + ",letnik=" + juce::String (batch.letnik)
            + ",stevilo=" + doubleToIntString (batch.stevilo) + ",sorta=" + juce::String (batch.sorta.id)
            + ",model=" + juce::String (batch.model.id) + ",kvaliteta=" + juce::String (batch.kvaliteta)
            + ",datum=" + quotedNow() + " WHERE id=" + juce::String (batch.id));
        if (!stored)
            setErrorMessage (TRANS ("Napaka pri shranjevanju serije"));
    }

    // Listeners hear of the edit only after the database took it, so they can reload and find the
    // new values.
    if (stored)
        notifyMWindowListener();
    // A failed update passes false here, which leaves the form open with its error text.
    setCloseWindow (stored);
    return stored;
}
