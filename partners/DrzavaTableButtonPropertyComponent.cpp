/*
 * Opens the country browser from a form row and takes the picked country back. openList() launches
 * the window; a pick arrives as an XML row in deliverPick(), is turned into a drzava and passes
 * through setIDN(), which stores it and updates the button.
 */
#include "DrzavaTableButtonPropertyComponent.h"

#include "ui/windows/MostrelWindow.h"

DrzavaTableButtonPropertyComponent::DrzavaTableButtonPropertyComponent (const juce::String& label,
                                                                        const juce::String& text,
                                                                        const juce::String& tableName,
                                                                        juce::Component* parent, int mode)
    : SpecialTableButtonPropertyComponent (label, text, tableName, parent, usual)
{
    // Both fields belong to the base class, so they are set here and not in the initialiser list.
    editable = mode;
    listStoresEachEdit = true;
}

void DrzavaTableButtonPropertyComponent::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (TRANS ("drzava_naslov_okna"),
                                               std::make_unique<PregledBazeDrzava> (editing ? 1 : 0),
                                               parentComponent.getComponent(), this);
}

void DrzavaTableButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    // The row is converted to a drzava value at once; slot 1 is the one this form row uses.
    setIDN (drzava::fromXml (&row), 1);
}

void DrzavaTableButtonPropertyComponent::setIDN (const drzava& record, int which)
{
    // The qualified name is needed: a plain setIDN() would call this override again without end.
    // The text is then changed before refresh(), so that the button is redrawn with the new name.
    PregledBazeDrzava::Listener::setIDN (record, which);
    buttonText = record.ime;
    refresh();
}
