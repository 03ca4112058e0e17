#pragma once

#include "print/QrEncode.h"
#include "ui/printdialog/myPrint.h"

#include <array>
#include <memory>

/**
    A QR symbol made with qrEncode(), in the forms the printing code draws it:
    text rows for the receipt printer (myPOS::printQR), squares filled on a
    page target, a drawable for screens and page layouts, or an image.

    The text is encoded as its UTF-8 bytes. A text that does not fit (see
    qrEncode) gives an invalid symbol, which every form leaves empty. Holds
    no shared state; a value type.
*/
class QrSymbol
{
public:
    explicit QrSymbol (const juce::String& text);

    bool isValid() const noexcept { return size > 0; }

    /** Modules per side: 25, or 0 for an invalid symbol. */
    int getSize() const noexcept { return size; }

    /** Whether module (row, column) is dark; false outside the symbol. */
    bool isDark (int row, int column) const noexcept;

    /** The rows top to bottom joined by line feeds (none after the last), a
        space for a light module and "#" for a dark one. Empty when invalid. */
    juce::String toReceiptText() const;

    /** The dark modules as one path of squares filling the largest square
        centred in the area (no quiet zone: leave it around the area). */
    juce::Path createPath (juce::Rectangle<float> area) const;

    /** Fills the dark modules in black on the target, fitted as createPath
        does; the target's fill stays black afterwards. */
    void draw (myPrint& target, juce::Rectangle<float> area) const;

    /** A black path drawable of the symbol, one unit per module, owned by the
        caller; null when invalid. */
    std::unique_ptr<juce::Drawable> createDrawable() const;

    /** An image of the symbol on white, with a light border of quietModules
        modules, each module pixelsPerModule pixels square. */
    juce::Image createImage (int pixelsPerModule, int quietModules) const;

private:
    std::array<unsigned char, qrEncodeBufferSize> bits{};
    int size = 0;
};
