/*
 * Checks the PostScript text a drawing context writes by comparing strings, without running an
 * interpreter. A small subclass points the context at a memory stream, and each test draws on it
 * and looks at the text that results. The context writes its clip and colour only when they have
 * to change, so what one call adds depends on the calls before it; a test therefore starts a fresh
 * context or clears the text first. Border widths come from the shared SettingsStore, so the page
 * area test sets them itself.
 */
#include "print/myPostScript.h"

#include "print/PrintSettingKeys.h"
#include "data/settings/SettingsStore.h"

#include <gtest/gtest.h>

namespace
{
    // The context alone, writing into a stream the test reads.
    class ContextUnderTest : public myPostScript
    {
    public:
        // The default size is upright A4 in points; tests pass 842 by 595 for landscape.
        ContextUnderTest (int width = 595, int height = 842, bool previewFlag = true, const juce::String& t = "title")
            : myPostScript (stream, t, width, height, previewFlag)
        {
        }

        juce::String text() const { return stream.toString(); }
        // Drops only the text. The context still remembers the clip and colour it wrote, so later
        // output does not repeat them.
        void clearText() { stream.reset(); }

        void save (const juce::String&) override {}
        void drawImageStream (juce::InputStream&, juce::Rectangle<float>) override {}
        void drawImageFile (const juce::File&, juce::Rectangle<float>) override {}
        void drawDrawable (juce::Drawable*, juce::Rectangle<float>) override {}
        void drawBox (juce::Rectangle<float>) override {}

    private:
        juce::MemoryOutputStream stream;
    };

    // The value is millimetres as text, and it stays in the shared store after the test that set
    // it.
    void setBorders (const juce::String& value)
    {
        for (const auto& key : {PrintSettingKeys::borderTop, PrintSettingKeys::borderBottom,
                                PrintSettingKeys::borderLeft, PrintSettingKeys::borderRight})
            SettingsStore::current().setValue (key, value);
    }

    juce::Path segment (juce::Point<float> from, juce::Point<float> to)
    {
        juce::Path p;
        p.startNewSubPath (from);
        p.lineTo (to);
        p.closeSubPath();
        return p;
    }
} // namespace

TEST (PostScriptContext, writesAColourOnlyWhenTheColourLaidOverWhiteChanges)
{
    // The expected numbers include the rounding of an 8-bit blend: 0.494 is 126/255, and a fully
    // clear colour comes to 254/255, or 0.996, rather than 1.
    const struct
    {
        juce::Colour colour;
        const char* line;
    } cases[] = {
        {juce::Colours::black, "0.000 0.000 0.000 c\n"},
        {juce::Colour (0x80ff0000), "1.000 0.494 0.494 c\n"},
        {juce::Colour (0x00000000), "0.996 0.996 0.996 c\n"},
    };

    for (auto& c : cases)
    {
        ContextUnderTest ps;
        ps.setFill (c.colour);
        ps.fillRect (juce::Rectangle<float> (1, 1, 1, 1));
        ps.fillRect (juce::Rectangle<float> (2, 2, 1, 1));
        // The first and last position agree when the line occurs once, but also when it is missing
        // (both -1), hence the second check.
        EXPECT_EQ (ps.text().indexOf (c.line), ps.text().lastIndexOf (c.line)) << c.line;
        EXPECT_TRUE (ps.text().contains (c.line)) << ps.text();
    }
}

TEST (PostScriptContext, writesShapesInPagePointsWithTheYAxisTurned)
{
    ContextUnderTest ps;
    ps.fillRect (juce::Rectangle<float> (10, 20, 30, 40));
    // PostScript's y axis points up, so a rectangle is given by its lower edge: y 20 plus height
    // 40 becomes -60.
    EXPECT_EQ (ps.text(), "doclip 0 0 595 -842 pr endclip\n0.000 0.000 0.000 c\n10 -60 30 40 rectfill\n");

    ps.clearText();
    ps.fillPath (segment ({10, 20}, {30, 40}), {});
    EXPECT_EQ (ps.text(), "newpath 10.00 -20.00 m 30.00 -40.00 l cp \nfill\n");

    ps.clearText();
    ps.fillPath (segment ({1, 0.001f}, {2, 2}), {});
    EXPECT_TRUE (ps.text().startsWith ("newpath 1.00 -0.00 m ")) << ps.text();

    // After four elements the line is broken, so long outlines stay readable.
    juce::Path star;
    star.addStar ({50, 50}, 5, 10, 20);
    ps.clearText();
    ps.fillPath (star, {});
    EXPECT_TRUE (ps.text().upToFirstOccurrenceOf ("\n", false, false).endsWith (" l "));
}

TEST (PostScriptContext, writesEveryPageAsACompleteSectionForItsOrientation)
{
    ContextUnderTest portrait;
    portrait.startDocument (3);
    portrait.newPage (1);
    portrait.newPage (2);
    const auto text = portrait.text();

    // Removing a text shortens the output by its length for each occurrence, so the difference
    // counts them: three headers of 16 characters.
    EXPECT_EQ (text.length() - text.replace ("%!PS-Adobe-3.0 \n", "").length(), 3 * 16);
    for (auto* page : {"%%Page: 1 1\n", "%%Page: 2 2\n", "%%Page: 3 3\n"})
        EXPECT_TRUE (text.contains (page)) << page;
    EXPECT_EQ (text.length() - text.replace ("%%Pages: 3\n", "").length(), 3 * 11);
    // newPage ends the page before it, while the last page is ended by save, which is empty here.
    // Three pages therefore show two.
    EXPECT_EQ (text.length() - text.replace ("showpage\n", "").length(), 2 * 9);
    EXPECT_TRUE (text.contains ("0 842 translate\n1.0000 1.0000 scale\n"));

    // A landscape preview gets a landscape sheet. For the printer the sheet stays upright and the
    // drawing is turned: after "90 rotate" the point (10, -60) lands at (60, 10), so the negative
    // y values fall on the sheet without a shift.
    const struct
    {
        bool previewFlag;
        const char* expected;
    } landscape[] = {
        {true, "%%BoundingBox: 0 0 842 595\n%%Orientation: Portrait\n%%DocumentMedia: a4land 842 595 80 () ()\n"},
        {true, "<< /PageSize [842 595] /Orientation 0 >> setpagedevice\n"},
        {true, "  0 595 translate\n1.0000 1.0000 scale\n"},
        {false, "%%Orientation: Landscape\n%%DocumentMedia: a4 595 842 80 () ()\n"},
        {false, "% A4, rotated 90 degrees CW\n<< /PageSize [595 842] /Orientation 0 >> setpagedevice\n"},
        {false, "  90 rotate 0 0 translate\n1.0000 1.0000 scale\n"},
    };
    for (auto& c : landscape)
    {
        ContextUnderTest ps (842, 595, c.previewFlag);
        ps.startDocument (1);
        EXPECT_TRUE (ps.text().contains (c.expected)) << c.expected;
    }
}

TEST (PostScriptContext, clipAndPageAreaFollowTheOriginAndTheBorderSettings)
{
    setBorders ("15");
    ContextUnderTest portrait, landscape (842, 595);
    EXPECT_EQ (portrait.getPageArea (false), juce::Rectangle<int> (0, 0, 595, 842));
    // 15 mm is 42.5 points, cut to 42, and 595 - 2 * 42 leaves 511.
    EXPECT_EQ (portrait.getPageArea (true), juce::Rectangle<int> (42, 42, 511, 758));
    EXPECT_EQ (landscape.getPageArea (true), juce::Rectangle<int> (42, 42, 758, 511));

    setBorders ("12.7");
    // The context was built before this change, so borders are read at the time of the call. 34
    // points is what 12 whole millimetres come to.
    EXPECT_EQ (portrait.getBorderPTS(), juce::BorderSize<int> (34));
    setBorders ("15");

    portrait.setOrigin ({5, 5});
    EXPECT_EQ (portrait.getClipBounds(), juce::Rectangle<int> (-5, -5, 595, 842));

    // A list clip is in the caller's coordinates like a rectangle clip.
    portrait.clipToRectangleList (juce::RectangleList<int> (juce::Rectangle<int> (0, 0, 100, 100)));
    EXPECT_EQ (portrait.getClipBounds(), juce::Rectangle<int> (0, 0, 100, 100));

    const struct
    {
        // Points are cut towards zero, not rounded: 0.3 mm gives 0, and -5 mm gives -14 rather
        // than -15.
        double mm;
        int points;
    } conversions[] = {{15, 42}, {10, 28}, {12.7, 35}, {0.3, 0}, {-5, -14}};
    for (auto& c : conversions)
        EXPECT_EQ (portrait.mmToPTS (c.mm), c.points) << c.mm;
}

TEST (PostScriptContext, writesAnImageAsAColourImageClippedToItsOpaqueArea)
{
    juce::Image image (juce::Image::RGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colour (0xff102030));
    image.setPixelAt (1, 0, juce::Colour (0xffa0b0c0));

    ContextUnderTest ps;
    ps.drawImage (image, juce::AffineTransform::translation (10, 20));
    const auto text = ps.text();
    EXPECT_TRUE (text.contains ("gsave [ 1 -0 0 -1 10 -20 ] concat newpath 0 0 2 1 pr  clip newpath\n")) << text;
    EXPECT_TRUE (text.contains ("2 1 scale\n2 1 8 [2 0 0 -1 0 1 ]\n{<\n102030a0b0c0\n>}\n"
                                "false 3 colorimage grestore\n"));
}

TEST (PostScriptContext, forgetsTheWrittenColourAtEveryPageStart)
{
    // showpage resets the device to black; a red fill on the next page must
    // write its colour again or it prints black.
    ContextUnderTest ps;
    ps.startDocument (2);
    ps.setFill (juce::Colours::red);
    ps.fillRect (juce::Rectangle<float> (1, 1, 5, 5));
    ps.newPage (1);
    // No setFill after newPage: the chosen fill carries over to the new page, and only the record
    // of the written colour is dropped.
    ps.fillRect (juce::Rectangle<float> (1, 1, 5, 5));

    const auto secondPage = ps.text().fromLastOccurrenceOf ("%%EndPageSetup", false, false);
    EXPECT_TRUE (secondPage.contains ("doclip 0 0 595 -842 pr endclip\n1.000 0.000 0.000 c\n")) << secondPage;
}

TEST (PostScriptContext, keepsTheTitleOnItsCommentLine)
{
    ContextUnderTest ps (595, 842, true, "Invoice\nshowpage 1 2 3");
    ps.startDocument (1);
    // A line break kept in the title would end the comment, and the rest would run as PostScript.
    EXPECT_TRUE (ps.text().contains ("%%Title: Invoice showpage 1 2 3\n"));
    EXPECT_FALSE (ps.text().contains ("\nshowpage"));
}

TEST (PostScriptContext, anUnbalancedRestoreKeepsThePageState)
{
    ContextUnderTest ps;
    // Nothing was saved, so these must leave the last state in place; the clip and the fill below
    // depend on it.
    ps.restoreState();
    ps.restoreState();
    EXPECT_EQ (ps.getClipBounds(), juce::Rectangle<int> (0, 0, 595, 842));
    ps.fillRect (juce::Rectangle<float> (10, 20, 30, 40));
    EXPECT_TRUE (ps.text().contains ("10 -60 30 40 rectfill"));
}
