#pragma once

#include "ValButtonPropertyComponent.h"

#include <functional>

/** A value button whose "..." button picks an existing folder into the value. */
class FolderButton : public ValButtonPropertyComponent
{
public:
    FolderButton (const juce::Value& value, const juce::String& caption, float buttonFraction);

    void buttonClicked() override;
    juce::String getButtonText() const override { return "..."; }

    /** A check of a chosen folder: one it refuses is not taken, and its
        reason is shown. */
    std::function<juce::Result (const juce::File&)> checkChoice;

protected:
    /** The file-system place of the current text, or an empty File. */
    juce::File getStartLocation() const;
    void takeChoice (const juce::File& chosen);

    juce::Value path;
};
