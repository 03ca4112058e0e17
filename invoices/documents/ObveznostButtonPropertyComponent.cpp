#include "ObveznostButtonPropertyComponent.h"

#include "DocumentWindowExit.h"
#include "Obveznost.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

ObveznostButtonPropertyComponent::ObveznostButtonPropertyComponent (const juce::String& caption,
                                                                    juce::Component* parent)
    : MostrelButtonPropertyComponent (caption), parentComponent (parent)
{
    refresh();
}

juce::String ObveznostButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Obveznosti");
}

void ObveznostButtonPropertyComponent::buttonClicked()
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
    childWindow = MostrelWindow::launchNormal (TRANS ("Obveznost"), std::make_unique<Obveznost>(),
                                               parentComponent.getComponent(), this);
    refresh();
}

void ObveznostButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "ObveznostButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");
    auto* window = childWindow.get();
    if (window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window)
        && DocumentWindowExit::endsTheWindow (window->getExitValue()))
        childWindow = nullptr;
    MostrelLog::write (tag, "done");
}
