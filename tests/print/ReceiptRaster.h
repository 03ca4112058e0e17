#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

/**
    Prints the 8-dot single-density bit images (ESC * 0) of a receipt byte
    stream onto an image as a receipt printer would: bands one under the other,
    bit 7 of a column byte at the top, each dot twice as tall as it is wide
    (3 x 2 dots make a square module). Everything else in the stream is
    skipped. The image has a white margin of quiet pixels on every side.
*/
class ReceiptRaster
{
public:
    static constexpr int dotWidth = 2, dotHeight = 3;

    static ReceiptRaster print (const std::string& bytes, int quiet = 40);

    juce::Image image;
    int bands = 0;
    int columns = 0; ///< of the widest band
};
