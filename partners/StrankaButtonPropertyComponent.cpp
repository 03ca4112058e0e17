/*
 * Shows a chosen partner on a button and opens the partner browser for the kinds in its mask. A
 * picked row arrives at deliverPick, which stores the record, changes the button text and tells
 * the owner if it is a StrankaListener.
 */
#include "StrankaButtonPropertyComponent.h"

#include "PregledBazeStranka.h"
#include "StrankaListener.h"

#include "ui/windows/MostrelWindow.h"

StrankaButtonPropertyComponent::StrankaButtonPropertyComponent (int mask, const juce::String& buttonText,
                                                                const juce::String& caption, juce::Component* owner,
                                                                int differences)
    : TableButtonPropertyComponent (caption, "stranka", owner, 0, differences), kindMask (mask), shownText (buttonText)
{
    listStoresEachEdit = true;
    refresh();
}

juce::String StrankaButtonPropertyComponent::getButtonText() const
{
    return shownText;
}

void StrankaButtonPropertyComponent::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                               std::make_unique<PregledBazeStranka> (kindMask, editing),
                                               parentComponent.getComponent(), this);
}

void StrankaButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    chosen = stranka (row);
    shownText = chosen.ime;
    // The cast also gives null when the owner is gone; the button still shows the pick.
    if (auto* listener = dynamic_cast<StrankaListener*> (parentComponent.getComponent()))
        listener->setStrankaIDN (chosen, slot);
    refresh();
}

// Presets the partner without telling the owner, unlike deliverPick, so an owner may call it from
// its own setStrankaIDN without a loop.
void StrankaButtonPropertyComponent::setStranka (const stranka& record)
{
    chosen = record;
    shownText = record.ime;
    refresh();
}
