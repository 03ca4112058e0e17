/*
 * Edits one warehouse record through three linked parts: the name, the consignment flag and the
 * partner row, which is enabled only with the flag. Loading a warehouse or picking a partner
 * updates the record and the flag together. Saving checks the input, takes the lock, looks the
 * name up and then revives, updates or inserts a row. In edit mode setSkladisce has to come before
 * save, because the record's id selects the row to change. The record takes over a new id only
 * after the commit.
 */
#include "SkladisceAdd.h"

#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/StorableText.h"
#include "partners/ColumnWidths.h"
#include "partners/StrankaButtonPropertyComponent.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    constexpr int nameLimit = 200;
    constexpr int partnerKinds = 16;
    constexpr int noPartner = 1;
} // namespace

SkladisceAdd::SkladisceAdd (bool editing) : StrankaListener (1), edit (editing)
{
    addAndMakeVisible (panel);

    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                            name, edit ? TRANS ("Ime skladisca") : TRANS ("Ime nove skladisca"),
                                            ColumnWidths::limit ("skladisce", "ime", nameLimit), false));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelBooleanPropertyComponent> (consignment, TRANS ("Konsignacijsko"),
                                                                 TRANS ("Skladisce je konsignacijsko")));
    partnerRow =
        MostrelPropertyPanel::addRow (rows, std::make_unique<StrankaButtonPropertyComponent> (
                                                partnerKinds, TRANS ("Izberi stranko"), TRANS ("Stranka"), this));

    // Toggling the flag runs its listener, so the partner row starts disabled.
    consignment = true;
    consignment = false;
    partnerRow->setEnabled (false);

    panel.addProperties (rows);
    setSize (800, 600);
}

MostrelWindow* SkladisceAdd::launch (const juce::String& title, juce::Component* parent, juce::ChangeListener* listener)
{
    return MostrelWindow::launchNormal (title, std::make_unique<SkladisceAdd> (false), parent, listener);
}

void SkladisceAdd::setSkladisce (const skladisce& warehouse)
{
    // Keeps the id too, which save uses to find the row and to tell the warehouse's own name from
    // a clash.
    record = warehouse;
    name = warehouse.ime;
    // Ids below 2 stand for no partner, so the warehouse loads as an own one and the partner row
    // is not filled.
    if (warehouse.konsig.id < 2)
    {
        consignment = false;
    }
    else
    {
        partnerRow->setStranka (warehouse.konsig);
        consignment = true;
    }
    // The flag's listener runs on the message loop; the row follows at once.
    partnerRow->setEnabled ((bool) consignment.getValue());
}

void SkladisceAdd::setStrankaIDN (const stranka& partner, int which)
{
    StrankaListener::setStrankaIDN (partner, which);
    // Read back from the base class, which has to store the partner first. A partner of id 5
    // switches the flag on and enables the row; id 1 switches it off and disables the row.
    record.konsig = getStranka (1);
    consignment = record.konsig.id >= 2;
    partnerRow->setEnabled ((bool) consignment.getValue());
}

juce::Result SkladisceAdd::save()
{
    constexpr const char* tag = "SkladisceAdd::save";

    // Trimmed before the test, so a name of spaces alone counts as empty, and the trimmed text is
    // what gets looked up and stored.
    const auto ime = name.toString().trim();
    if (ime.isEmpty())
    {
        MostrelLog::write (tag, "empty");
        return juce::Result::fail (TRANS ("Vnesite ime skladisca!"));
    }
    // Refused here, naming the row, rather than with no reason after the server refused it.
    if (const auto fits = StorableText::check (edit ? TRANS ("Ime skladisca") : TRANS ("Ime nove skladisca"), ime,
                                               ColumnWidths::of ("skladisce", "ime"));
        fits.failed())
        return fits;
    record.ime = ime;

    const bool isConsignment = (bool) consignment.getValue();
    if (isConsignment && record.konsig.id < 1)
    {
        MostrelLog::write (tag, "ni konsignacijske stranke");
        return juce::Result::fail (TRANS ("Izberite stranko konsignacije"));
    }

    // Taken before the name lookup, so no other workstation can add the same name between the
    // check and the write. The returns below that skip commit store nothing.
    LockedSection section (*this, {"skladisce"});

    // An unticked flag wins over a partner still in the record: with partner 7 picked and the flag
    // off, 1 is stored.
    const int k = (!isConsignment || record.konsig.id < 2) ? noPartner : record.konsig.id;
    record.konsig.id = k;

    // A quote in the typed name would otherwise end the SQL text. The lookup and the writes use
    // the same escaped form.
    const auto escaped = escapeSQL (ime);
    // 0 is read as no row with this name.
    const int id = sqlQueryOneInt ("SELECT id FROM skladisce WHERE ime = '" + escaped + "'");
    bool written = false;

    if (isOk() && id != 0)
    {
        const int act = sqlQueryOneInt ("SELECT active FROM skladisce WHERE id=" + juce::String (id));
        // When editing warehouse 4, finding id 4 is its own row and passes, while id 9 is a clash
        // even if deactivated. For a new warehouse only an active row is a clash.
        const bool taken = edit ? id != record.id : act > 0;
        if (taken)
        {
            MostrelLog::write (tag, "Skladisce z imenom ze obstaja:" + ime + " id:" + juce::String (id));
            return juce::Result::fail (TRANS ("Skladisce z imenom ") + ime + TRANS (" ze obstaja!"));
        }

        // Here the name belongs to a deactivated row. It is switched on again under its old id,
        // with the partner chosen now. An edit that found its own row goes on to the UPDATE below.
        if (!edit)
        {
            written = sqlQueryNA ("UPDATE skladisce SET konsig=" + juce::String (k)
                                  + ",active=1 WHERE id=" + juce::String (id));
            if (written)
                noteListEdit ("skladisce");
            if (written && section.commit())
            {
                // Set only after the commit, so a failed save leaves the record with its former
                // id.
                record.id = id;
                return juce::Result::ok();
            }
            return juce::Result::fail (TRANS ("Napaka pri shranjevanju skladisca"));
        }
    }

    // An edit keeps this id; an insert replaces it.
    int newId = record.id;
    if (edit)
    {
        written = sqlQueryNA ("UPDATE skladisce SET ime='" + escaped + "',konsig='" + juce::String (k)
                              + "' WHERE id=" + juce::String (record.id));
    }
    else
    {
        written = sqlQueryNA ("INSERT INTO skladisce(ime,konsig,active) VALUES('" + escaped + "'," + juce::String (k)
                              + ",1)");
        // Read straight after the INSERT, before noteListEdit uses the connection and could change
        // the last inserted id.
        if (written)
            newId = lastInsertedID();
    }
    // Noted inside the section, ahead of the commit, and only when the statement went through.
    if (written)
        noteListEdit ("skladisce");

    // A section the server rolled back stored nothing, whatever the statement said.
    if (!(written && section.commit()))
        return juce::Result::fail (TRANS ("Napaka pri shranjevanju skladisca"));
    record.id = newId;
    return juce::Result::ok();
}
