#pragma once

#include "ui/forms/MostrelButtonPropertyComponent.h"

/**
    The settings row that writes a dump of the whole database to a file the
    user chooses (".db" is put on the name), through a data object of its own,
    and tells how it went. The dump runs on a worker behind a progress window
    with Cancel; a cancelled backup leaves an older file of that name as it
    was. Message thread.
*/
class BackupButtonPropertyComponent : public MostrelButtonPropertyComponent
{
public:
    explicit BackupButtonPropertyComponent (const juce::String& label);

    void buttonClicked() override;
    juce::String getButtonText() const override;
};
