/*
 * Turns a click on a settings row into a document window and keeps track of the one it opened.
 * buttonClicked raises the window still held in childWindow, or sets up four buttons and launches
 * a new one, passing itself along. When that window broadcasts an ending exit value,
 * changeListenerCallback drops it, which lets the next click make a fresh document.
 */
#include "NewDocumentButtonPropertyComponent.h"

#include "ui/windows/WindowCommand.h"
#include "DocumentWindowExit.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"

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

    // The button list belongs to this row and outlives a window, so without emptying it a second
    // launch would add the four buttons again.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::cancelAsking, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("SavePostavko"), WindowCommand::save, true, false);
    addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
    childWindow = MostrelWindow::launchNormal (juce::translate (windowTitleKey), makeDocument(),
                                               parentComponent.getComponent(), this);
    refresh();
}

void NewDocumentButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "NewDocumentButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");
    auto* window = childWindow.get();
    // Broadcasts from another source, or with an exit value that does not end the window, leave
    // childWindow held.
    if (window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window)
        && DocumentWindowExit::endsTheWindow (window->getExitValue()))
        childWindow = nullptr;
    MostrelLog::write (tag, "done");
}
