#pragma once

#include "ui/forms/MostrelButtonPropertyComponent.h"

/**
    The settings row that replaces the configured database with the contents
    of a dump file the user chooses, after the user has confirmed replacing it.
    The restore runs on a worker behind a progress window that cannot cancel
    it (the window says so). Message thread.
*/
class RestoreButtonPropertyComponent : public MostrelButtonPropertyComponent
{
public:
    explicit RestoreButtonPropertyComponent (const juce::String& label);

    void buttonClicked() override;
    juce::String getButtonText() const override;

    /** Asks the user to confirm replacing the configured database, naming it
        and the file. */
    static bool askToRestore (const juce::File& source, juce::Component* over = nullptr);
};
