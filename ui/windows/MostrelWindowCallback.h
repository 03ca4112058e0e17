#pragma once

#include "MostrelWindow.h"

/** The launch record of a modal window: owns the window; the modal manager
    deletes the record after the modal state ended, and with it the window. */
class MostrelWindowCallback : public juce::ModalComponentManager::Callback
{
public:
    MostrelWindowCallback (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                           juce::Component* parent, juce::ChangeListener* listener);
    ~MostrelWindowCallback() override;

    void modalStateFinished (int exitValue) override;

    MostrelWindow* getWindow() const { return window.getComponent(); }

private:
    juce::Component::SafePointer<MostrelWindow> window;
    juce::Component::SafePointer<juce::Component> parent;
    juce::ChangeListener* listener;
};
