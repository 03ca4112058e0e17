#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

/**
    Reads QR symbols with zbarimg, a decoder independent of ours: the image is
    written as a PNG file and zbarimg is asked for the symbol's bytes as they
    stand (it would otherwise guess a character set for them).
*/
class ZbarReader
{
public:
    static constexpr const char* program = "/usr/bin/zbarimg";

    static bool isAvailable();

    /** The bytes of the QR symbol in the image, empty when none is found. */
    static std::string read (const juce::Image& image);
};
