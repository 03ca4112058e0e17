#pragma once

#include "ValButtonPropertyComponent.h"

/** A value button whose "..." button picks an existing folder into the value. */
class FolderButton : public ValButtonPropertyComponent
{
public:
    FolderButton (const juce::Value& value, const juce::String& caption, float buttonFraction);

    void buttonClicked() override;
    juce::String getButtonText() const override { return "..."; }

protected:
    /** The file-system place of the current text, or an empty File. */
    juce::File getStartLocation() const;
    void takeChoice (const juce::File& chosen);

    juce::Value path;
};
