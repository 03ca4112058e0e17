#pragma once

#include "MostrelWindow.h"

/** The launch record of a modal window: owns the window; the modal manager
    deletes the record after the modal state ended, and with it the window.
    The window closes when its parent screen is deleted: a modal window takes
    every key and click of the program, and only its screen can answer for it
    (a print dialog prints its screen). */
class MostrelWindowCallback : public juce::ModalComponentManager::Callback, private juce::ComponentListener
{
public:
    MostrelWindowCallback (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                           juce::Component* parent, juce::ChangeListener* listener);
    ~MostrelWindowCallback() override;

    void modalStateFinished (int exitValue) override;

    MostrelWindow* getWindow() const { return window.getComponent(); }

private:
    void componentBeingDeleted (juce::Component&) override;

    juce::Component::SafePointer<MostrelWindow> window;
    juce::Component::SafePointer<juce::Component> parent;
    juce::ChangeListener* listener;
};
