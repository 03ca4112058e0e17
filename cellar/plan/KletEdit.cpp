/*
 * Renames one cellar through a single text row bound to a Value. setKletID() has to come before
 * save(): it fixes the row that the update addresses and fills the form with the stored name. Save
 * refuses empty, unstorable or already used names before it writes.
 */
#include "KletEdit.h"

#include "data/system/MostrelLog.h"
#include "data/session/StorableText.h"
#include "partners/ColumnWidths.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

KletEdit::KletEdit()
{
    name = juce::String();
    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                            name, TRANS ("Oznaka"), ColumnWidths::limit ("klet", "ime", 200), false));
    panel->addProperties (rows);
    setSize (800, 600);
}

void KletEdit::setKletID (int id)
{
    kletId = id;
    name = sqlQueryOneString ("SELECT ime FROM klet WHERE id=" + juce::String (id));
}

juce::Result KletEdit::save()
{
    constexpr const char* tag = "KletEdit::save";
    const auto ime = name.toString().trim();
    if (ime.isEmpty())
    {
        MostrelLog::write (tag, "Empty klet name!");
        return juce::Result::fail (TRANS ("Vnesite ime kleti!"));
    }
    // Refused here, naming the row, rather than by the server's raw text.
    if (const auto fits = StorableText::check (TRANS ("Oznaka"), ime, ColumnWidths::of ("klet", "ime")); fits.failed())
        return fits;

    const auto id = juce::String (kletId);
    // Leaving out the own id lets an unchanged name through: saving cellar 5 under its present
    // name finds no other row. Since active is not tested, deleted cellars take part in the
    // comparison.
    const int other = sqlQueryOneInt ("SELECT id FROM klet WHERE ime = '" + escapeSQL (ime) + "' AND id<>" + id + ";");
    if (other >= 1 && other != kletId)
    {
        MostrelLog::write (tag, "klet ze obstaja");
        return juce::Result::fail (TRANS ("Klet z imenom ") + ime + TRANS (juce::CharPointer_UTF8 (" že obstaja!")));
    }

    if (!sqlQueryNA ("UPDATE klet SET ime='" + escapeSQL (ime) + "' WHERE id=" + id, true))
    {
        return juce::Result::fail (TRANS ("klet problem shranjevanje") + " " + getLastError());
    }
    // Noted only after a successful update, under the same list name that KletAdd uses.
    noteListEdit ("klet");
    return juce::Result::ok();
}
