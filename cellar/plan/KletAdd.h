#pragma once

#include "KletInput.h"

class MostrelWindow;

/**
    The new-cellar form: one name, stored trimmed. A name that any cellar has,
    a deleted one included, is refused. Message thread only.
*/
class KletAdd : public KletInput
{
public:
    KletAdd();

    /** Opens a new form in an ordinary window (MostrelWindow::launchNormal);
        the window manager owns the window. */
    static MostrelWindow* launch (const juce::String& title, juce::Component* parent, juce::ChangeListener* listener);

    juce::Result save() override;

    juce::Value& getName() noexcept { return name; }

private:
    juce::Value name;
};
