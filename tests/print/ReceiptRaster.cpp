/*
 * Works in two passes: the bit-image commands are first cut out of the byte stream as bands, then
 * each set bit becomes a black rectangle on a white image sized from the band count and the widest
 * band.
 */
#include "ReceiptRaster.h"

#include <vector>

ReceiptRaster ReceiptRaster::print (const std::string& bytes, int quiet)
{
    std::vector<std::string> found;

    for (size_t i = 0; i + 5 <= bytes.size();)
    {
        // The length is given because the pattern ends in a zero byte, which a plain C string
        // would lose.
        if (bytes.compare (i, 3, "\x1b\x2a\x00", 3) != 0)
        {
            ++i;
            continue;
        }

        // The column count is little-endian: 4B 00 gives 75.
        const size_t n = (unsigned char) bytes[i + 3] + 256u * (unsigned char) bytes[i + 4];
        found.push_back (bytes.substr (i + 5, n));
        i += 5 + n;
    }

    ReceiptRaster raster;
    raster.bands = (int) found.size();

    for (const auto& band : found)
        raster.columns = juce::jmax (raster.columns, (int) band.size());

    raster.image = juce::Image (juce::Image::RGB, raster.columns * dotWidth + 2 * quiet,
                                raster.bands * 8 * dotHeight + 2 * quiet, true);
    raster.image.clear (raster.image.getBounds(), juce::Colours::white);

    for (int b = 0; b < raster.bands; ++b)
        for (int c = 0; c < (int) found[(size_t) b].size(); ++c)
            for (int dot = 0; dot < 8; ++dot)
                if (((unsigned char) found[(size_t) b][(size_t) c] & (0x80 >> dot)) != 0)
                    raster.image.clear ({quiet + c * dotWidth, quiet + (b * 8 + dot) * dotHeight, dotWidth, dotHeight},
                                        juce::Colours::black);

    return raster;
}
