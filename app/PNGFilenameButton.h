#pragma once

#include "FilenameButton.h"

/** A file row for PNG pictures ("*.png"): the chosen file must load as a drawing. */
class PNGFilenameButton : public FilenameButton
{
public:
    PNGFilenameButton (const juce::Value& value, const juce::String& label);

    bool testChosenFilename (const juce::String& path) override;
};
