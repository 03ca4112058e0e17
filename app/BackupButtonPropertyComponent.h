#pragma once

#include "ui/MostrelButtonPropertyComponent.h"

/**
    The settings row that writes a dump of the whole database to a file the
    user chooses (".db" is put on the name), through a data object of its own,
    and tells how it went. Message thread; the dump blocks while it runs.
*/
class BackupButtonPropertyComponent : public MostrelButtonPropertyComponent
{
public:
    explicit BackupButtonPropertyComponent (const juce::String& label);

    void buttonClicked() override;
    juce::String getButtonText() const override;
};
