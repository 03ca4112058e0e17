#include "NewDocumentButtonPropertyComponent.h"

#include "DocumentWindowExit.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

NewDocumentButtonPropertyComponent::NewDocumentButtonPropertyComponent (const juce::String& caption,
                                                                        juce::Component* parent, const char* buttonText,
                                                                        const char* windowTitle, DocumentMaker maker)
    : MostrelButtonPropertyComponent (caption), parentComponent (parent), buttonTextKey (buttonText),
      windowTitleKey (windowTitle), makeDocument (std::move (maker))
{
    refresh();
}

juce::String NewDocumentButtonPropertyComponent::getButtonText() const
{
    return juce::translate (buttonTextKey);
}

void NewDocumentButtonPropertyComponent::buttonClicked()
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
    childWindow = MostrelWindow::launchNormal (juce::translate (windowTitleKey), makeDocument(),
                                               parentComponent.getComponent(), this);
    refresh();
}

void NewDocumentButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "NewDocumentButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");
    auto* window = childWindow.get();
    if (window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window)
        && DocumentWindowExit::endsTheWindow (window->getExitValue()))
        childWindow = nullptr;
    MostrelLog::write (tag, "done");
}
