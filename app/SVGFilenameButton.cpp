/*
 * Narrows a file button to SVG drawings by fixing its pattern and leaving the verdict to
 * DrawingFileCheck.
 */
#include "SVGFilenameButton.h"

#include "DrawingFileCheck.h"

SVGFilenameButton::SVGFilenameButton (const juce::Value& value, const juce::String& label)
    : FilenameButton (value, label, "*.svg")
{
}

bool SVGFilenameButton::testChosenFilename (const juce::String& path)
{
    return DrawingFileCheck::accept (path, "SVGFilenameButton::testChosenFilename", "SVG", this);
}
