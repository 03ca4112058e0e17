/*
 * Limits a file row to "*.png" and lets DrawingFileCheck::accept decide whether the chosen path is
 * taken.
 */
#include "PNGFilenameButton.h"

#include "DrawingFileCheck.h"

PNGFilenameButton::PNGFilenameButton (const juce::Value& value, const juce::String& label)
    : FilenameButton (value, label, "*.png")
{
}

bool PNGFilenameButton::testChosenFilename (const juce::String& path)
{
    return DrawingFileCheck::accept (path, "PNGFilenameButton::testChosenFilename", "PNG", this);
}
