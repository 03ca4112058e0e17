#pragma once

#include "MWManager.h"
#include "MostrelWindow.h"

/** The launch record of an ordinary window: owns the window, which is
    destroyed with the record after the window manager finished it. */
class NormalMWindowCallback : public MWManager::Callback
{
public:
    NormalMWindowCallback (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                           juce::Component* parent, juce::ChangeListener* listener);
    ~NormalMWindowCallback() override;

    void mwFinished (int exitValue) override;

    MostrelWindow* getWindow() const { return window.getComponent(); }

private:
    juce::Component::SafePointer<MostrelWindow> window;
    juce::Component::SafePointer<juce::Component> parent;
    juce::ChangeListener* listener;
};
