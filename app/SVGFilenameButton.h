#pragma once

#include "FilenameButton.h"

/** A file row for SVG pictures ("*.svg"): the chosen file must load as a drawing. */
class SVGFilenameButton : public FilenameButton
{
public:
    SVGFilenameButton (const juce::Value& value, const juce::String& label);

    bool testChosenFilename (const juce::String& path) override;
};
