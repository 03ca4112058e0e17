#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The gs program, run as an independent reader of what the printing code
    writes: renders a PostScript or PDF file to one PNG per page.
*/
struct GhostscriptPeer
{
    struct Rendering
    {
        int exitCode = -1;
        juce::String output;            // what gs wrote (errors and warnings)
        juce::Array<juce::Image> pages; // in page order
    };

    /** Renders at the resolution (72 gives one pixel per point). */
    static Rendering render (const juce::File& document, int dotsPerInch = 72);

    static bool isAvailable();
};
