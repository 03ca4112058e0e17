/*
 * Offers a single text row for a cellar's name and turns it into a new row of klet. The row and
 * save() share one Value, so save() reads what was typed without asking the component. Save runs
 * its checks from cheap to costly: empty text, storable text and width, then a query for the same
 * name; the insert comes last.
 */
#include "KletAdd.h"

#include "data/system/MostrelLog.h"
#include "data/session/StorableText.h"
#include "partners/ColumnWidths.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    juce::String existsText (const juce::String& name)
    {
        return TRANS ("Klet z imenom ") + name + TRANS (juce::CharPointer_UTF8 (" že obstaja!"));
    }
} // namespace

KletAdd::KletAdd()
{
    name = juce::String();
    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (name, TRANS ("Ime nove kleti"),
                                                              ColumnWidths::limit ("klet", "ime", 200), false));
    panel->addProperties (rows);
    setSize (800, 600);
}

MostrelWindow* KletAdd::launch (const juce::String& title, juce::Component* parent, juce::ChangeListener* listener)
{
    return MostrelWindow::launchNormal (title, std::make_unique<KletAdd>(), parent, listener);
}

juce::Result KletAdd::save()
{
    constexpr const char* tag = "KletAdd::save";
    const auto ime = name.toString().trim();
    if (ime.isEmpty())
    {
        MostrelLog::write (tag, "empty");
        return juce::Result::fail (TRANS ("Vnesite ime kleti!"));
    }
    // Refused here, naming the row, rather than by the server's raw text.
    if (const auto fits = StorableText::check (TRANS ("Ime nove kleti"), ime, ColumnWidths::of ("klet", "ime"));
        fits.failed())
        return fits;

    // The query does not filter on active, which is how names of deleted cellars come to be
    // refused too. An answer of 0 is read as no such row.
    const int existing = sqlQueryOneInt ("SELECT id FROM klet WHERE ime = '" + escapeSQL (ime) + "'");
    if (existing != 0)
    {
        MostrelLog::write (tag, existsText (ime));
        return juce::Result::fail (existsText (ime));
    }

    MostrelLog::write (tag, "Nimamo kleti " + ime + ".... dodajam.");
    if (!sqlQueryNA ("INSERT INTO klet(ime,active) VALUES('" + escapeSQL (ime) + "',1);", true))
    {
        return juce::Result::fail (TRANS ("klet problem shranjevanje") + " " + getLastError());
    }
    // Reached only once the insert has succeeded. The name is the one KletChoicePropertyComponent
    // gives its base class.
    noteListEdit ("klet");
    return juce::Result::ok();
}
