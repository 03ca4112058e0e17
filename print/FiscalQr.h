#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The QR code of a fiscally verified invoice, from its 60-digit QR data, in
    the two forms the prints take: text rows for the receipt printer and a
    drawable for pages and the invoice editor. Both are made with qrEncode
    (version 2-M, 25 modules per side for the QR data). No state; any thread
    for the text, the message thread for the drawable.
*/
class FiscalQr
{
public:
    /** One line per module row, "*" for a dark module and a blank for a light
        one, every line ended by "\n" (myPOS::printQR takes it). Empty for an
        empty text or one that does not fit the symbol. */
    static juce::String createQRString (const juce::String& data);

    /** One square of 100 x 100 units per module, the module of row r and
        column c with its top-left corner at (100 c, 100 (r + 1)), opaque black
        when dark and transparent when light; the bounds are those of the
        squares. Owned by the caller, who scales it to where it prints; null for
        an empty text or one that does not fit. */
    static std::unique_ptr<juce::DrawableComposite> createQRplot (const juce::String& data);
};
