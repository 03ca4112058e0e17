#include "StrankaButtonPropertyComponent.h"

#include "PregledBazeStranka.h"
#include "StrankaListener.h"

#include "ui/MostrelWindow.h"

#include <optional>

StrankaButtonPropertyComponent::StrankaButtonPropertyComponent (int mask, const juce::String& buttonText,
                                                                const juce::String& caption, juce::Component* owner)
    : TableButtonPropertyComponent (caption, "stranka", owner, 0), kindMask (mask), shownText (buttonText)
{
    refresh();
}

juce::String StrankaButtonPropertyComponent::getButtonText() const
{
    return shownText;
}

void StrankaButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow = MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                               std::make_unique<PregledBazeStranka> (kindMask, false),
                                               parentComponent.getComponent(), this);
}

void StrankaButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow = MostrelWindow::launchNormal (PregledBazeStranka::getStrankaTitle (kindMask),
                                               std::make_unique<PregledBazeStranka> (kindMask, true),
                                               parentComponent.getComponent(), this);
}

void StrankaButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() != 7)
    {
        TableButtonPropertyComponent::changeListenerCallback (source);
        return;
    }

    auto* browser = dynamic_cast<PregledBaze*> (child->getWindowAction());
    auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
    const auto record = row != nullptr ? std::optional<stranka> (stranka (*row)) : std::nullopt;

    childWindow = nullptr;
    child->closeMW();
    if (!record)
        return;

    chosen = *record;
    shownText = chosen.ime;
    if (auto* listener = dynamic_cast<StrankaListener*> (parentComponent.getComponent()))
        listener->setStrankaIDN (chosen, slot);
    refresh();
}

void StrankaButtonPropertyComponent::setStranka (const stranka& record)
{
    chosen = record;
    shownText = record.ime;
    refresh();
}
