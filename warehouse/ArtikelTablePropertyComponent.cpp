/*
 * Lets the user pick an article in a browser window and keeps it as the row's value. A click goes
 * to showPicker(), and the overrides below supply the buttons, the window and the handling of the
 * picked row. That last step fills the chosen article from the row's XML, offers it to the parent
 * and refreshes the button.
 */
#include "ArtikelTablePropertyComponent.h"

#include "ArtikelListener.h"
#include "PregledBazeArtikel.h"

#include "ui/windows/MostrelWindow.h"

namespace
{
    // The browser window's title is the table's own name, not a translation.
    const char* const windowTitle = "artikel";
} // namespace

ArtikelTablePropertyComponent::ArtikelTablePropertyComponent (const juce::String& buttonText, const juce::String& label,
                                                              juce::Component* parentComponent)
    : MostrelButtonPropertyComponent (label), PickerRow ("ArtikelTablePropertyComponent::changeListenerCallback", true),
      parent (parentComponent), shownText (buttonText)
{
    refresh();
}

void ArtikelTablePropertyComponent::buttonClicked()
{
    showPicker();
    refresh();
}

juce::String ArtikelTablePropertyComponent::getButtonText() const
{
    return shownText;
}

void ArtikelTablePropertyComponent::declareButtons (bool editing)
{
    // The base set comes first, because the calls below rename or drop buttons that it declared.
    PickerRow::declareButtons (editing);
    if (editing)
        relabelButton (exitClosed, TRANS ("Cancel"));
    else
        dropButton (exitEdit);
}

void ArtikelTablePropertyComponent::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (windowTitle, PregledBazeArtikel::create (editing ? 1 : 0),
                                               parent.getComponent(), this);
}

void ArtikelTablePropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    shownText = row.getStringAttribute ("ime");
    // Numbers are read through text, so a missing attribute gives 0; an absent id thus replaces
    // the initial -1 with 0.
    chosen.id = row.getStringAttribute ("id").getIntValue();
    chosen.ime = row.getStringAttribute ("ime");
    chosen.link = row.getStringAttribute ("link").getIntValue();
    chosen.link2 = row.getStringAttribute ("link2").getIntValue();
    chosen.cena = row.getStringAttribute ("cena").getDoubleValue();
    chosen.ddv.id = row.getStringAttribute ("ddv").getIntValue();
    chosen.enota.id = row.getStringAttribute ("enota").getIntValue();
    chosen.parent = row.getStringAttribute ("parent").getIntValue();
    chosen.tip.id = row.getStringAttribute ("tip").getIntValue();
    chosen.datumkreiranja = DateTime (row.getStringAttribute ("datumkreiranja"));
    chosen.active = row.getStringAttribute ("active").getIntValue() != 0;

    // Runs after every field is filled. The listener gets a pointer to this row's own member,
    // which a later pick overwrites; ArtikelListener itself stores a copy.
    if (auto* listener = dynamic_cast<ArtikelListener*> (parent.getComponent()))
        listener->setIDN (&chosen, 1);
    refresh();
}
