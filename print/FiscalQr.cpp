/*
 * Turns a text into a QR symbol and renders it as lines of characters or as a drawable made of
 * squares. Both forms return early for an empty text, encode the rest through the same helper and
 * then walk the modules row by row.
 */
#include "FiscalQr.h"

#include "print/QrSymbol.h"

#include "data/system/MostrelLog.h"

namespace
{
    // Encodes the text, writing the log lines both forms share; an invalid
    // symbol when the text is empty or does not fit.
    QrSymbol encode (const char* tag, const juce::String& data)
    {
        MostrelLog::writeFormatted (tag, "here %s length:%d", data.toRawUTF8(), data.length());

        QrSymbol symbol (data);
        const int n = symbol.getSize();
        MostrelLog::write (tag, "QR Code width: " + juce::String (n));
        // The size with eight modules to a byte, rounded up: 25 modules a side make 625 bits, so
        // 79 bytes.
        MostrelLog::write (tag, "Size:" + juce::String ((n * n + 7) / 8));
        return symbol;
    }
} // namespace

juce::String FiscalQr::createQRString (const juce::String& data)
{
    if (data.isEmpty())
        return {};

    const auto symbol = encode ("Invoice::createQRString", data);
    const int n = symbol.getSize();

    juce::String rows;
    // One byte per module plus a line end per row: 25 * 26 = 650 for 25 modules.
    rows.preallocateBytes ((size_t) (n * (n + 1)));

    // For a symbol of size 0 the loop does not run, and the answer is the empty string.
    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n; ++column)
            rows << (symbol.isDark (row, column) ? '*' : ' ');

        rows << '\n';
    }

    MostrelLog::write ("Invoice::createQRString", "ans:" + rows);
    return rows;
}

std::unique_ptr<juce::DrawableComposite> FiscalQr::createQRplot (const juce::String& data)
{
    if (data.isEmpty())
        return nullptr;

    const auto symbol = encode ("Invoice::createQRplot", data);
    const int n = symbol.getSize();

    if (n <= 0)
        return nullptr;

    auto plot = std::make_unique<juce::DrawableComposite>();
    const auto dark = juce::Colours::black;
    const auto light = juce::Colours::black.withAlpha ((juce::uint8) 0);

    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n; ++column)
        {
            juce::Path square;
            // The grid starts one module down: row 0 covers y 100 to 200, and row 24 covers 2500
            // to 2600.
            square.addRectangle ((float) (100 * column), (float) (100 * (row + 1)), 100.0f, 100.0f);

            auto module = std::make_unique<juce::DrawablePath>();
            module->setPath (square);
            const auto colour = symbol.isDark (row, column) ? dark : light;
            module->setFill (colour);
            module->setStrokeFill (colour);
            module->setStrokeThickness (0.0f);
            // The composite deletes its children when destroyed, so ownership passes to it here.
            plot->addAndMakeVisible (module.release());
        }
    }

    // Must follow the loops, since the bounds are taken from the squares added so far.
    plot->resetContentAreaAndBoundingBoxToFitChildren();
    MostrelLog::write ("Invoice::createQRplot", "exiting");
    return plot;
}
