/*
 * Joins a text row with a picker button, so that an article name can be typed or taken from a
 * list. openList chooses the browser by the vessel set so far, and deliverPick writes the chosen
 * row into the value shared with the form.
 */
#include "OdprtoNamePropertyComponent.h"

#include "cellar/plan/PregledBazeVino.h"
#include "partners/PregledBazeSorta.h"
#include "ui/windows/MostrelWindow.h"

OdprtoEditArtikel::OdprtoNamePropertyComponent::OdprtoNamePropertyComponent (const juce::Value& v,
                                                                             const juce::String& label,
                                                                             juce::Component* ownerToUse)
    : ValButtonPropertyComponent (v, label, 200, false, 0.1f, false),
      PickerRow ("OdprtoNamePropertyComponent::changeListenerCallback"), owner (ownerToUse)
{
    // Shares the source of v, so that a name written in deliverPick reaches the form's value and
    // its listeners.
    value.referTo (v);
    // Until setVessel supplies a positive id, openList takes the grape variety branch.
    vessel.id = -1;
}

void OdprtoEditArtikel::OdprtoNamePropertyComponent::buttonClicked()
{
    showPicker();
}

void OdprtoEditArtikel::OdprtoNamePropertyComponent::openList (bool editing)
{
    std::unique_ptr<MostrelWindowAction> browser;
    if (vessel.id > 0)
        browser = std::make_unique<PregledBazeVino> (vessel);
    else
        browser = std::make_unique<PregledBazeSorta> (editing);
    childWindow = MostrelWindow::launchNormal (TRANS ("Sorta"), std::move (browser), owner, this);
}

void OdprtoEditArtikel::OdprtoNamePropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    value = row.getStringAttribute ("sorta") + " " + row.getStringAttribute ("letnik");
}
