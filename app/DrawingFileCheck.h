#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The test that the drawing file rows put a chosen file to: it must exist (a
    folder counts as missing) and load as a drawing (an SVG document or an image
    the framework decodes). Refusals show their warning box over the component.
*/
class DrawingFileCheck
{
public:
    /** tag names the asking class in the log line, kind is "SVG" or "PNG". */
    static bool accept (const juce::String& path, const char* tag, const char* kind, juce::Component* over);
};
