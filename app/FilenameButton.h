#pragma once

#include "ui/forms/ValButtonPropertyComponent.h"

/**
    A file name beside a "..." button that opens a chooser for a file to load;
    the chosen file is taken into the value only when testChosenFilename
    accepts it. Message thread only.
*/
class FilenameButton : public ValButtonPropertyComponent
{
public:
    FilenameButton (const juce::Value& value, const juce::String& label, const juce::String& pattern);

    void buttonClicked() override;
    juce::String getButtonText() const override { return "..."; }

    /** Whether the chosen file may be taken: a non-empty path of an existing
        file; otherwise a warning box, and false. */
    virtual bool testChosenFilename (const juce::String& path);

    const juce::String& getPattern() const noexcept { return pattern; }

protected:
    juce::Value fileValue;
    juce::String pattern;
};
