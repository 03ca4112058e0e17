/*
 * Renders a QrSymbol in each form it offers and has zbar read the picture back: drawn on a page,
 * as a drawable, as receipt text and as an image. RasterTarget plays the page and records the
 * fills, while the receipt form goes through a myPOS file whose bytes ReceiptRaster turns into a
 * picture. The second test uses the same target to show that an invalid symbol paints nothing.
 */
#include "ReceiptRaster.h"
#include "ZbarReader.h"

#include "print/QrSymbol.h"
#include "print/myPOS.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // A page target that paints its fills into an image, one pixel a point.
    class RasterTarget : public myPrint
    {
    public:
        RasterTarget() : myPrint ("raster", 250, 250), image (juce::Image::RGB, 250, 250, true)
        {
            // A cleared RGB image is black, and the reader needs the dark modules on a light
            // ground.
            image.clear (image.getBounds(), juce::Colours::white);
        }

        void newPage (int) override {}
        void startDocument (int) override {}
        juce::Rectangle<int> getPageArea (bool) override { return {0, 0, pageWidth, pageHeight}; }
        juce::BorderSize<int> getBorderPTS() override { return {}; }
        int mmToPTS (double mm) override { return millimetresToPoints (mm); }
        void save (const juce::String&) override {}
        void drawImageStream (juce::InputStream&, juce::Rectangle<float>) override {}
        void drawImageFile (const juce::File&, juce::Rectangle<float>) override {}
        void drawDrawable (juce::Drawable*, juce::Rectangle<float>) override {}
        void drawBox (juce::Rectangle<float>) override {}
        void setFill (const juce::FillType& f) override { fill = f; }

        // Goes through fillPath so that rectangles and paths share the same fill and the same
        // counter.
        void fillRect (const juce::Rectangle<float>& area) override
        {
            juce::Path p;
            p.addRectangle (area);
            fillPath (p, {});
        }

        void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
        {
            ++fills;
            juce::Graphics g (image);
            g.setFillType (fill);
            g.fillPath (path, transform);
        }

        juce::Image image;
        // Starts with a colour the symbol does not use, so finding black afterwards shows that
        // draw set it.
        juce::FillType fill{juce::Colours::red};
        int fills = 0;
    };

    std::string asReceiptAndBack (const QrSymbol& symbol)
    {
        const auto file = juce::File::createTempFile (".txt");
        auto target = myPOS::initFile (file, "qr");
        target->printQR (symbol.toReceiptText());
        target->save ({});

        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        file.deleteFile();
        // The string is built with an explicit size because printer data may contain zero bytes.
        return ZbarReader::read (
            ReceiptRaster::print (std::string ((const char*) bytes.getData(), bytes.getSize())).image);
    }

    std::string asDrawableAndBack (const QrSymbol& symbol)
    {
        auto drawable = symbol.createDrawable();
        juce::Image image (juce::Image::RGB, 200, 200, true);
        image.clear (image.getBounds(), juce::Colours::white);
        juce::Graphics g (image);
        // Leaves 25 white pixels on each side of the 200-pixel image as a margin for the reader.
        drawable->drawWithin (g, {25.0f, 25.0f, 150.0f, 150.0f}, juce::RectanglePlacement::centred, 1.0f);
        return ZbarReader::read (image);
    }
} // namespace

TEST (QrSymbolTest, everyFormOfASymbolReadsBackAsItsText)
{
    ASSERT_TRUE (ZbarReader::isAvailable()) << ZbarReader::program << " is missing (package zbar-tools)";
    LogCapture quiet;

    // The fiscal data: protective code in 39 digits, tax number, issue time, check digit.
    const juce::String texts[] = {
        "263842769017533082149375629013468205117"
        "10458231"
        "240315143007"
        "4",
        "MOSTREL D.O.O. 2024-15",
        juce::CharPointer_UTF8 ("Ra\xc4\x8d"
                                "un \xc5\xa1t. 15, \xc5\xbe"
                                "ig"),
        "https://mostrel.si/r/15",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const QrSymbol symbol (text);
        ASSERT_EQ (25, symbol.getSize());
        // toStdString gives UTF-8, so accented letters are compared as the bytes zbar returns.
        const auto expected = text.toStdString();

        RasterTarget page;
        // The area runs from 50 to 200 on a 250-point page, which leaves a white margin of 50 on
        // each side.
        symbol.draw (page, {50.0f, 50.0f, 150.0f, 150.0f});
        EXPECT_EQ (expected, ZbarReader::read (page.image)) << "on a page";
        EXPECT_EQ (juce::Colours::black, page.fill.colour) << "the fill a layout goes on with";

        EXPECT_EQ (expected, asDrawableAndBack (symbol)) << "as a drawable";
        EXPECT_EQ (expected, asReceiptAndBack (symbol)) << "on a receipt";
        EXPECT_EQ (expected, ZbarReader::read (symbol.createImage (4, 4))) << "as an image";
    }
}

TEST (QrSymbolTest, aTextThatDoesNotFitGivesNothingToDraw)
{
    // An empty text and 64 digits, one more than a symbol holds, must both give an invalid symbol.
    for (const auto& text : {juce::String(), juce::String::repeatedString ("7", 64)})
    {
        const QrSymbol symbol (text);
        EXPECT_FALSE (symbol.isValid());
        EXPECT_EQ (juce::String(), symbol.toReceiptText());
        EXPECT_EQ (nullptr, symbol.createDrawable());

        RasterTarget page;
        symbol.draw (page, {0.0f, 0.0f, 100.0f, 100.0f});
        // Counting fills also catches a white one, which would leave no trace in the image.
        EXPECT_EQ (0, page.fills);
    }
}
