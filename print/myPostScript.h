#pragma once

#include "ui/printdialog/myPrint.h"

#include <juce_graphics/juce_graphics.h>

/**
    A graphics context that writes PostScript, and the page half of a print
    target.

    Everything drawn through it (directly, or through a juce::Graphics made on
    it) becomes PostScript text in the output stream: fills of rectangles and
    paths in plain colours, glyphs as filled outlines, images as colour images
    clipped to their opaque area. Strokes, transforms added with addTransform,
    opacity, transparency layers and image fills are not expressed; a gradient
    fill paints its middle colour.

    Coordinates are page points with y growing downwards. Every page is written
    as a complete document section of its own (comments, prolog, set-up), so a
    page can be cut out of the file and still be read.

    The stream is only used, never owned; detachStream() tells the context to
    write nothing more (the target calls it when it closes the stream). The
    output-dependent half (save, images from files, frames, the program line)
    is myPS. Message thread only.
*/
class myPostScript : public juce::LowLevelGraphicsContext, public myPrint
{
public:
    /** Writes nothing yet; the first page begins with startDocument(). */
    myPostScript (juce::OutputStream& output, const juce::String& title, int pageWidth, int pageHeight,
                  bool previewFlag);
    ~myPostScript() override;

    //==============================================================================
    bool isVectorDevice() const override { return true; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }

    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;

    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;

    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}

    /** Also the print target's setFill: both name the same fill. */
    void setFill (const juce::FillType&) override;
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;

    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

    //==============================================================================
    /** Stores the total (written into every page's comments) and begins page 1. */
    void startDocument (int pageTotal) override;

    /** Ends the current page with "showpage" and begins the next one. */
    void newPage (int pageNumber) override;

    /** The current clip's bounds in the current origin's coordinates (the page
        at the start of a page), less the configured borders when asked. */
    juce::Rectangle<int> getPageArea (bool lessBorders) override;

    /** The settings "printbordertop", "printborderleft", "printborderbottom" and
        "printborderright" (whole millimetres, default 15) in points. */
    juce::BorderSize<int> getBorderPTS() override;

    int mmToPTS (double mm) override { return millimetresToPoints (mm); }

    int getPageNumber() const noexcept { return pageNumber; }
    int getPageTotal() const noexcept { return pageTotal; }

protected:
    /** From now on nothing is written (the stream is about to go away). */
    void detachStream() noexcept { output = nullptr; }
    bool hasStream() const noexcept { return output != nullptr; }
    juce::OutputStream& out();

private:
    struct DrawState
    {
        juce::RectangleList<int> clip;
        int xOffset = 0, yOffset = 0;
        juce::FillType fill;
        juce::Font font;
    };

    DrawState& state();
    const DrawState& state() const;

    void startPage();
    void emitClip();
    void emitColour (juce::Colour);
    void emitPath (const juce::Path&);
    void emitPoint (float x, float y);
    void emitTransform (const juce::AffineTransform&);
    void emitImageData (const juce::Image&);

    juce::OutputStream* output;
    bool needToClip = true;
    juce::Colour lastColour;
    std::vector<DrawState> stateStack;
    int pageNumber = 1;
    int pageTotal = 0;

    JUCE_DECLARE_NON_COPYABLE (myPostScript)
};
