/*
 * Turns a text into a module grid once, in the constructor, and afterwards only reads that grid.
 * Each output form goes through isDark(), which treats positions outside the symbol as light, and
 * an invalid symbol has size 0, so the loops over it do nothing. draw() and createDrawable() share
 * createPath(); the receipt text and the image walk the modules themselves.
 */
#include "QrSymbol.h"

QrSymbol::QrSymbol (const juce::String& text)
{
    const auto bytes = text.toRawUTF8();
    const auto length = (int) text.getNumBytesAsUTF8();

    // qrEncode reads a length below 1 as "up to the zero byte"; an empty text
    // simply does not encode.
    if (length > 0)
        size = juce::jmax (0, qrEncode (bytes, length, bits.data()));
}

bool QrSymbol::isDark (int row, int column) const noexcept
{
    if (!juce::isPositiveAndBelow (row, size) || !juce::isPositiveAndBelow (column, size))
        return false;

    // Rows follow each other without padding, most significant bit first: row 1, column 2 is bit
    // 27, in byte 3 under mask 0x10.
    const int n = row * size + column;
    return (bits[(size_t) (n / 8)] & (0x80 >> (n % 8))) != 0;
}

juce::String QrSymbol::toReceiptText() const
{
    juce::String text;
    // For 25 modules this reserves 650 bytes, enough for 625 modules and 24 line feeds.
    text.preallocateBytes ((size_t) (size * (size + 1)));

    for (int row = 0; row < size; ++row)
    {
        if (row > 0)
            text << '\n';

        for (int column = 0; column < size; ++column)
            text << (isDark (row, column) ? '#' : ' ');
    }

    return text;
}

juce::Path QrSymbol::createPath (juce::Rectangle<float> area) const
{
    juce::Path path;

    if (!isValid() || area.isEmpty())
        return path;

    const float side = juce::jmin (area.getWidth(), area.getHeight());
    const float module = side / (float) size;
    const auto origin = area.withSizeKeepingCentre (side, side).getTopLeft();

    // One rectangle per run of dark modules in a row: fewer edges, and no
    // seams between neighbouring squares in the renderer.
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size;)
        {
            if (!isDark (row, column))
            {
                ++column;
                continue;
            }

            const int start = column;

            // isDark() turns false at column == size, so a run reaching the right edge ends there
            // without a bounds check.
            while (isDark (row, column))
                ++column;

            path.addRectangle (origin.x + (float) start * module, origin.y + (float) row * module,
                               (float) (column - start) * module, module);
        }
    }

    return path;
}

void QrSymbol::draw (myPrint& target, juce::Rectangle<float> area) const
{
    if (!isValid())
        return;

    target.setFill (juce::FillType (juce::Colours::black));
    target.fillPath (createPath (area), juce::AffineTransform());
}

std::unique_ptr<juce::Drawable> QrSymbol::createDrawable() const
{
    if (!isValid())
        return nullptr;

    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (createPath ({0.0f, 0.0f, (float) size, (float) size}));
    drawable->setFill (juce::Colours::black);
    return drawable;
}

juce::Image QrSymbol::createImage (int pixelsPerModule, int quietModules) const
{
    // With 25 modules, a border of 4 and 3 pixels per module the side is 99; the lower limit of 1
    // keeps the size positive for an invalid symbol without a border.
    const int side = juce::jmax (1, (size + 2 * quietModules) * pixelsPerModule);
    juce::Image image (juce::Image::RGB, side, side, true);
    image.clear (image.getBounds(), juce::Colours::white);

    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (isDark (row, column))
                image.clear ({(column + quietModules) * pixelsPerModule, (row + quietModules) * pixelsPerModule,
                              pixelsPerModule, pixelsPerModule},
                             juce::Colours::black);

    return image;
}
