/*
 * Checks the QR code of an invoice by painting it and letting a separate reader decode the
 * picture, so the test does not depend on how the modules are laid out. The same data goes through
 * both forms of output, text rows for a receipt and a drawable for a page, and both must read back
 * as the original digits. Input that gives no code must yield an empty string or a null pointer.
 */
#include "ZbarReader.h"

#include "print/FiscalQr.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // QR data of an invoice: the mark in 39 digits, the tax number, the issue
    // time and the control digit.
    const juce::String qrData ("000263842769017533082149375629013468205"
                               "10458231"
                               "240315143007"
                               "6");

    // Paints the text rows, one character a module, 4 pixels a module, with a
    // light border, as a receipt printer would.
    juce::Image paintRows (const juce::StringArray& rows)
    {
        // The border is four modules wide, the quiet zone a QR reader expects. For 25 rows the
        // side is 25 * 4 + 2 * 16 = 132 pixels.
        constexpr int scale = 4, border = 16;
        const int side = rows.size() * scale + 2 * border;
        juce::Image image (juce::Image::RGB, side, side, true);
        image.clear (image.getBounds(), juce::Colours::white);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);

        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].length(); ++column)
                if (rows[row][column] == '*')
                    g.fillRect (border + column * scale, border + row * scale, scale, scale);

        return image;
    }
} // namespace

TEST (FiscalQrTest, theReceiptRowsAre25LinesThatReadBackAsTheData)
{
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    LogCapture quiet;

    const auto text = FiscalQr::createQRString (qrData);
    ASSERT_TRUE (text.endsWith ("\n"));

    juce::StringArray rows;
    // The final line break is dropped first, as splitting at it would add an empty 26th row.
    rows.addTokens (text.dropLastCharacters (1), "\n", {});
    ASSERT_EQ (25, rows.size());

    for (const auto& row : rows)
    {
        EXPECT_EQ (25, row.length()) << row;
        EXPECT_TRUE (row.containsOnly ("* ")) << row;
    }

    EXPECT_EQ (qrData.toStdString(), ZbarReader::read (paintRows (rows)));
}

TEST (FiscalQrTest, thePlotHasASquareOfAHundredUnitsPerModuleBelowTheFirstRow)
{
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    LogCapture quiet;

    const auto plot = FiscalQr::createQRplot (qrData);
    ASSERT_NE (nullptr, plot);
    ASSERT_EQ (625, plot->getNumChildComponents());

    // A child of another type gives an empty rectangle, so the comparison fails instead of the
    // test crashing on a null pointer.
    const auto squareOf = [&] (int index)
    {
        const auto* square = dynamic_cast<juce::DrawablePath*> (plot->getChildComponent (index));
        return square != nullptr ? square->getPath().getBounds() : juce::Rectangle<float>();
    };
    EXPECT_EQ (juce::Rectangle<float> (0.0f, 100.0f, 100.0f, 100.0f), squareOf (0));
    // The last of the 25 * 25 squares is at row 24, column 24: x is 24 * 100 and y is 24 * 100 +
    // 100, because the plot starts one module down.
    EXPECT_EQ (juce::Rectangle<float> (2400.0f, 2500.0f, 100.0f, 100.0f), squareOf (624));

    const auto box = plot->getBoundingBox();
    EXPECT_EQ (juce::Rectangle<float> (0.0f, 100.0f, 2500.0f, 2500.0f),
               juce::Rectangle<float> (box.getTopLeft(), box.getBottomRight()));

    // A light module is drawn transparent: the page behind it shows.
    juce::Image image (juce::Image::RGB, 200, 200, true);
    image.clear (image.getBounds(), juce::Colours::white);
    {
        // The inner block ends the Graphics before the image is read. The plot gets 150 / 25 = 6
        // pixels a module, and the 25 pixels around it are just over four modules of white.
        juce::Graphics g (image);
        plot->drawWithin (g, {25.0f, 25.0f, 150.0f, 150.0f}, juce::RectanglePlacement::centred, 1.0f);
    }
    EXPECT_EQ (qrData.toStdString(), ZbarReader::read (image));
}

TEST (FiscalQrTest, anEmptyTextOrOneThatDoesNotFitGivesNothing)
{
    LogCapture quiet;

    // The invoice data has 39 + 8 + 12 + 1 = 60 digits and fits; 64 digits do not.
    for (const auto& text : {juce::String(), juce::String::repeatedString ("7", 64)})
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (juce::String(), FiscalQr::createQRString (text));
        EXPECT_EQ (nullptr, FiscalQr::createQRplot (text));
    }
}
