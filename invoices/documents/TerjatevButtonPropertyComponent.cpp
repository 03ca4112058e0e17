#include "TerjatevButtonPropertyComponent.h"

#include "Terjatev.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

namespace
{
    constexpr const char* tag = "TerjatevButtonPropertyComponent::changeListenerCallback";

    /** The exit values after which the window is gone or its document done. */
    bool endsTheWindow (int exitValue)
    {
        return exitValue == 0 || exitValue == 1 || exitValue == 2 || exitValue == 4 || exitValue == 8;
    }
} // namespace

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
    MostrelLog::write (tag, "doing action");
    auto* window = childWindow.get();
    if (window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window)
        && endsTheWindow (window->getExitValue()))
        childWindow = nullptr;
    MostrelLog::write (tag, "done");
}
