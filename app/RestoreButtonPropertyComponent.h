#pragma once

#include "ui/MostrelButtonPropertyComponent.h"

/**
    The settings row that replaces the configured database with the contents
    of a dump file the user chooses, after the user has confirmed replacing it.
    Message thread; the restore blocks while it runs.
*/
class RestoreButtonPropertyComponent : public MostrelButtonPropertyComponent
{
public:
    explicit RestoreButtonPropertyComponent (const juce::String& label);

    void buttonClicked() override;
    juce::String getButtonText() const override;
};
