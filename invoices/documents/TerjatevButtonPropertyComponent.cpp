#include "TerjatevButtonPropertyComponent.h"

#include "DocumentWindowExit.h"
#include "Terjatev.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

TerjatevButtonPropertyComponent::TerjatevButtonPropertyComponent (const juce::String& caption, juce::Component* parent)
    : MostrelButtonPropertyComponent (caption), parentComponent (parent)
{
    refresh();
}

juce::String TerjatevButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Terjatve");
}

void TerjatevButtonPropertyComponent::buttonClicked()
{
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        open->toFront (true);
        return;
    }

    clearButtons();
    addButton (TRANS ("Close"), 2, true, false);
    addButton (TRANS ("Print"), 8, true, false);
    addButton (TRANS ("SavePostavko"), 4, true, false);
    addButton (TRANS ("ZakljuciRacun"), 1, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("Terjatev"), std::make_unique<Terjatev>(),
                                               parentComponent.getComponent(), this);
    refresh();
}

void TerjatevButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "TerjatevButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");
    auto* window = childWindow.get();
    if (window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window)
        && DocumentWindowExit::endsTheWindow (window->getExitValue()))
        childWindow = nullptr;
    MostrelLog::write (tag, "done");
}
