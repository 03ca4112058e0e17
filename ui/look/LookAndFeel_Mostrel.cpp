/*
 * Gives the program its palette, fonts and drawing on top of JUCE's V3 look. The constructor sets
 * the colours, loads the background picture named in the settings and works out defaultFontSize
 * from the screen's DPI; much of the drawing then uses that size, capped by the height at hand.
 * Text in the default sans-serif face is routed to a typeface that fontconfig finds and that is
 * kept for the whole run. The free functions at the end measure through the default look, so they
 * give this look's sizes only once it is installed as the default. The constructor reads
 * SettingsStore::current(), so the settings have to be available before it runs.
 */
#include "LookAndFeel_Mostrel.h"

#include "LookAndFeel_Mostrel_DocumentWindowButton.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

#include <fontconfig/fontconfig.h>

namespace
{
    const juce::Colour cream (0xfffcf4d0);
    const juce::Colour lightYellow (0xfffae9a1);
    const juce::Colour darkBrown (0xff2d1a16);

    // Shared by all looks. Above 0 it replaces the DPI of the display; 0 means that the display is
    // asked.
    float dpiOverride = 0.0f;

    // The alpha byte of a colour with alpha a, as the palette wants it: a × 255.996, truncated.
    juce::Colour withAlpha (juce::Colour c, float a)
    {
        // An a of 0.5 gives 127.998 and so 127, and 1.0 gives 255. It has to stay within 0 to 1:
        // 1.1 would give 281, which wraps round to 25 in a byte.
        return c.withAlpha ((juce::uint8) (int) (a * 255.996f));
    }

    constexpr const char* programFontFamily = "DejaVu Sans";

    juce::Typeface::Ptr loadTypeface (bool bold)
    {
        const auto file = LookAndFeel_Mostrel::findFontFile (programFontFamily, bold);
        juce::MemoryBlock data;
        // A font that is not installed, a file that cannot be read and an empty one all end in the
        // warning and a null pointer, which the callers answer with another face.
        if (file == juce::File() || !file.loadFileAsData (data) || data.getSize() == 0)
        {
            MostrelLog::write ("LookAndFeel_Mostrel::getProgramTypeface",
                               juce::String ("WARNING: no ") + programFontFamily + (bold ? " Bold" : "")
                                   + " font found, using the default sans-serif face");
            return nullptr;
        }
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }
} // namespace

LookAndFeel_Mostrel::LookAndFeel_Mostrel()
{
    using namespace juce;
    setColour (TreeView::selectedItemBackgroundColourId, Colour (0x301111ee));
    setColour (DocumentWindow::textColourId, cream);
    setColour (ResizableWindow::backgroundColourId, cream);
    setColour (TextButton::buttonColourId, darkBrown);
    setColour (TextButton::textColourOffId, cream);
    setColour (TextButton::textColourOnId, cream);
    setColour (ComboBox::buttonColourId, darkBrown);
    setColour (PropertyComponent::backgroundColourId, lightYellow);
    setColour (TextEditor::outlineColourId, withAlpha (darkBrown, 0.0f));
    setColour (TabbedButtonBar::tabOutlineColourId, withAlpha (darkBrown, 0.5f));
    setColour (TabbedComponent::backgroundColourId, withAlpha (cream, 0.5f));
    setColour (TabbedComponent::outlineColourId, withAlpha (darkBrown, 0.4f));
    setColour (Slider::trackColourId, Colour (0xbbffffff));
    setColour (Slider::thumbColourId, Colour (0xffddddff));
    setColour (BubbleComponent::backgroundColourId, Colour (0xeeeeeedd));
    setColour (ScrollBar::thumbColourId, withAlpha (Colours::black, 0.13f));
    setColour (ListBox::backgroundColourId, cream);
    setColour (ListBox::outlineColourId, withAlpha (darkBrown, 0.0f));
    setColour (ListBox::textColourId, withAlpha (darkBrown, 0.0f));

    // An empty setting or a file that does not load as a picture leaves backgroundImage invalid,
    // and fillResizableWindowBackground then paints the plain colour.
    const auto backgroundFile = SettingsStore::current().getValue (UiSettingKeys::backgroundfile);
    if (backgroundFile.isNotEmpty())
        backgroundImage = ImageCache::getFromFile (File (backgroundFile));

    // Taken after the palette is set, since it copies the colour from there; a later setColour for
    // this id does not change the copy.
    backgroundColour = findColour (ResizableWindow::backgroundColourId);

    // Fonts resolved through an earlier look must not outlive it in the cache.
    Typeface::clearTypefaceCache();
    resetDefaultFontSize();
}

LookAndFeel_Mostrel::~LookAndFeel_Mostrel()
{
    // The cache may still hold typefaces that were resolved through this look.
    juce::Typeface::clearTypefaceCache();
}

void LookAndFeel_Mostrel::setDpiOverride (float dotsPerInch)
{
    // Only stored here: sizes already worked out stay as they are until resetDefaultFontSize runs
    // again. A value of 0 or less goes back to the DPI of the display.
    dpiOverride = dotsPerInch;
}

void LookAndFeel_Mostrel::resetDefaultFontSize()
{
    // With an override the displays are not asked at all, so the size does not depend on a screen
    // being there.
    dpi = dpiOverride > 0.0f ? dpiOverride : (float) getDisplayDpi();
    // getDisplayDpi answers 0 when no display is listed; without the substitute every font sized
    // from it would have no height.
    if (dpi < 1.0f)
    {
        MostrelLog::write ("LookAndFeel_Mostrel::resetDefaultFontSize",
                           "ERROR: DPI is strange:" + juce::String (dpi) + " using value 80.0");
        dpi = 80.0f;
    }
    fontSizeMm = (float) SettingsStore::current().getDoubleValue (UiSettingKeys::fontsizeMm, 6.0);
    // The default of 6 mm gives 6 × 80 / 25.6 = 18.75 pixels at 80 DPI and 22.5 at 96 DPI.
    defaultFontSize = fontSizeMm * dpi / 25.6f;
    MostrelLog::write ("LookAndFeel_Mostrel::resetDefaultFontSize", "Font size:" + juce::String (defaultFontSize)
                                                                        + " pixels or:" + juce::String (fontSizeMm)
                                                                        + " mm");
}

// A missing bold face is replaced by the plain one; null comes back only when the plain face is
// missing too. The result of the first call is kept even when it is null, so a font installed
// while the program runs is picked up only after a restart.
juce::Typeface::Ptr LookAndFeel_Mostrel::getProgramTypeface (bool bold)
{
    // Loaded once: the same outlines for every text of the program on every machine.
    static juce::Typeface::Ptr plain = loadTypeface (false);
    static juce::Typeface::Ptr heavy = loadTypeface (true);
    return bold && heavy != nullptr ? heavy : plain;
}

// Asks fontconfig for its best match and then checks whether that is really the family and weight
// wanted. An empty File means that it is not, or that fontconfig failed, so callers have to test
// for it.
juce::File LookAndFeel_Mostrel::findFontFile (const juce::String& family, bool bold)
{
    auto* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return {};

    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
    FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger (pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern that has been through both substitutions: the first applies
    // the configured rules, the second fills in what is still unset.
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);

    juce::File file;
    FcResult result = FcResultNoMatch;
    if (auto* match = FcFontMatch (nullptr, pattern, &result))
    {
        // fontconfig always answers with some face; only the family itself, in
        // the weight asked for, gives every machine the same outlines.
        FcChar8* matchedFamily = nullptr;
        FcChar8* path = nullptr;
        // Stays at regular when the match names no weight, so such a face can pass as the plain
        // one but not as the bold one.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger (match, FC_WEIGHT, 0, &weight);

        // The weight limit is FC_WEIGHT_BOLD, 200: a semi-bold face of 180 is accepted as plain
        // and refused as bold. The path is asked for last, once family and weight fit.
        if (FcPatternGetString (match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch
            && juce::String::fromUTF8 (reinterpret_cast<const char*> (matchedFamily)).equalsIgnoreCase (family)
            && (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_BOLD)
            && FcPatternGetString (match, FC_FILE, 0, &path) == FcResultMatch)
            file = juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (path)));

        // matchedFamily and path point into match, so file has to be built from them before this
        // call.
        FcPatternDestroy (match);
    }

    FcPatternDestroy (pattern);
    return file;
}

juce::Typeface::Ptr LookAndFeel_Mostrel::getTypefaceForFont (const juce::Font& font)
{
    // Only text that names no particular face gets the program's typeface. Fonts with a name of
    // their own, and all text when the typeface could not be loaded, take the V3 route.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        if (auto typeface = getProgramTypeface (font.isBold()))
            return typeface;

    return LookAndFeel_V3::getTypefaceForFont (font);
}

juce::Font LookAndFeel_Mostrel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A button 25 pixels high caps the font at 15, even when defaultFontSize is 18.75; from about
    // 32 pixels up the default size is used in full.
    return juce::Font (juce::jmin (defaultFontSize, 0.6f * (float) buttonHeight));
}

void LookAndFeel_Mostrel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver,
                                            bool isButtonDown)
{
    using namespace juce;
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, button.getWidth(), button.getHeight());
    }

    const auto w = button.getWidth(), h = button.getHeight();
    // With a height of 20 and a default size of 18.75, f is 18 and the tick box area is 19.8
    // square, starting at 0.1 from the top.
    const float f = jmin (defaultFontSize, 0.9f * (float) h);
    const float t = 1.1f * f;

    drawTickBox (g, button, 4.0f, ((float) h - t) * 0.5f, t, t, button.getToggleState(), button.isEnabled(),
                 isMouseOver, isButtonDown);

    g.setColour (button.findColour (ToggleButton::textColourId));
    g.setFont (f);
    // Has to follow setColour, which would otherwise bring back the opacity of the text colour.
    if (!button.isEnabled())
        g.setOpacity (0.5f);

    // The box area starts at 4, so for t = 19.8 it ends at 23.8 and the text begins at 24.
    const int x = (int) t + 5;
    g.drawFittedText (button.getButtonText(), x, 0, w - x - 2, h, Justification::centredLeft, 1);
}

juce::Font LookAndFeel_Mostrel::getPopupMenuFont()
{
    return juce::Font (defaultFontSize);
}

void LookAndFeel_Mostrel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                     int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator takes half the standard item height, or 10 pixels when the menu gives none.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    const auto font = getPopupMenuFont();
    // A font height of 18.75 makes an item 24 pixels high, and 48 pixels are added to the width of
    // its text. The text width is rounded up so that a fraction of a pixel does not cut the last
    // letter.
    idealHeight = juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + idealHeight * 2;
}

juce::Font LookAndFeel_Mostrel::getLabelFont (juce::Label& label)
{
    // The label keeps its typeface and style, but a height set on the label itself is ignored.
    // getLabelRowHeight and getScaledLabelFont take their size from here.
    return label.getFont().withHeight (defaultFontSize);
}

void LookAndFeel_Mostrel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                      juce::DirectoryContentsDisplayComponent* list,
                                                      juce::FilePreviewComponent* preview,
                                                      juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                                      juce::Button* goUpButton)
{
    // The V3 layout runs first because the code below only corrects the bounds it has given to the
    // file name box.
    juce::LookAndFeel_V3::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);
    if (filenameBox == nullptr)
        return;

    // JUCE leaves the caption 50 pixels, which cut "datoteka:" to "dat...".
    for (auto* child : browser.getChildren())
    {
        auto* caption = dynamic_cast<juce::Label*> (child);
        // The caption is recognised by being attached to the file name box, which holds whatever
        // language its text is in.
        if (caption == nullptr || caption->getAttachedComponent() != filenameBox)
            continue;

        const auto font = getLabelFont (*caption);
        // A text 70.2 pixels wide rounds to 71 after the added half; with a border of 5 on each
        // side and the 8 spare pixels, 89 are needed.
        const int needed = juce::roundToInt (font.getStringWidthFloat (caption->getText()) + 0.5f)
                           + getLabelBorderSize (*caption).getLeftAndRight() + 8;
        // The box moves only to the right and keeps its right edge: with 89 needed, a box from 58
        // to 450 then runs from 89 to 450. The attached caption fills the space to the left of the
        // box, so moving the box is what widens it. In a very narrow browser the width stops at 0.
        const int x = juce::jmax (filenameBox->getX(), needed);
        filenameBox->setBounds (x, filenameBox->getY(), juce::jmax (0, filenameBox->getRight() - x),
                                filenameBox->getHeight());
    }
}

void LookAndFeel_Mostrel::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                         juce::ResizableWindow&)
{
    if (backgroundImage.isValid())
    {
        g.setTiledImageFill (backgroundImage, 0, 0, 1.0f);
        g.fillAll();
    }
    else
    {
        g.fillAll (backgroundColour);
    }
}

void LookAndFeel_Mostrel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                         bool isMouseDown)
{
    using namespace juce;
    const auto activeArea = button.getActiveArea();
    const auto o = button.getTabbedButtonBar().getOrientation();
    const auto bkg = button.getTabBackgroundColour();

    if (button.getToggleState())
    {
        g.setColour (bkg);
    }
    else
    {
        // The gradient runs from the outer edge of the tab, p1, which is lighter, to the edge at
        // the content, p2, which is darker. The front tab has the flat colour instead.
        Point<int> p1, p2;
        switch (o)
        {
            case TabbedButtonBar::TabsAtBottom:
                p1 = activeArea.getBottomLeft();
                p2 = activeArea.getTopLeft();
                break;
            case TabbedButtonBar::TabsAtTop:
                p1 = activeArea.getTopLeft();
                p2 = activeArea.getBottomLeft();
                break;
            case TabbedButtonBar::TabsAtRight:
                p1 = activeArea.getTopRight();
                p2 = activeArea.getTopLeft();
                break;
            case TabbedButtonBar::TabsAtLeft:
                p1 = activeArea.getTopLeft();
                p2 = activeArea.getTopRight();
                break;
            default:
                break;
        }
        g.setGradientFill (ColourGradient (bkg.brighter (0.2f), p1.toFloat(), bkg.darker (0.1f), p2.toFloat(), false));
    }

    g.fillRect (activeArea);
    g.setColour (button.findColour (TabbedButtonBar::tabOutlineColourId));

    // The edge towards the content is left open, so a bar at the top draws no bottom line. Each
    // strip is cut off r before the next one is drawn; the palette's outline is half transparent,
    // and corners painted twice would come out darker.
    auto r = activeArea;
    if (o != TabbedButtonBar::TabsAtBottom)
        g.fillRect (r.removeFromTop (1));
    if (o != TabbedButtonBar::TabsAtTop)
        g.fillRect (r.removeFromBottom (1));
    if (o != TabbedButtonBar::TabsAtRight)
        g.fillRect (r.removeFromLeft (1));
    if (o != TabbedButtonBar::TabsAtLeft)
        g.fillRect (r.removeFromRight (1));

    const float alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto col = bkg.contrasting().withMultipliedAlpha (alpha);

    // A colour set on the bar itself wins over one set in this look; with neither, the contrast to
    // the tab's background stays.
    if (auto* bar = button.findParentComponentOfClass<TabbedButtonBar>())
    {
        const auto colID = button.isFrontTab() ? TabbedButtonBar::frontTextColourId : TabbedButtonBar::tabTextColourId;
        if (bar->isColourSpecified (colID))
            col = bar->findColour (colID);
        else if (isColourSpecified (colID))
            col = findColour (colID);
    }

    // Only the front tab reads at full strength; the base look's shadings are dropped.
    col = col.withAlpha (button.getToggleState() ? 1.0f : 0.4f);

    const auto area = button.getTextArea().toFloat();
    // On a vertical bar the text runs along the height, so the two are swapped: a text area 30
    // wide and 100 high is laid out as 100 by 30 and turned below.
    float length = area.getWidth(), depth = area.getHeight();
    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    TextLayout textLayout;
    createTabTextLayout (button, length, depth, col, textLayout);

    // On the left the text is turned anticlockwise and starts at the bottom left corner, reading
    // upwards; on the right it is turned clockwise and starts at the top right corner, reading
    // downwards. The shift comes after the turn because the turn is about the origin.
    AffineTransform t;
    switch (o)
    {
        case TabbedButtonBar::TabsAtLeft:
            t = t.rotated (MathConstants<float>::pi * -0.5f).translated (area.getX(), area.getBottom());
            break;
        case TabbedButtonBar::TabsAtRight:
            t = t.rotated (MathConstants<float>::pi * 0.5f).translated (area.getRight(), area.getY());
            break;
        default:
            t = t.translated (area.getX(), area.getY());
            break;
    }

    // The transform stays on g for whatever is drawn afterwards, so the fill and the outline,
    // which use untransformed coordinates, have to come before it.
    g.addTransform (t);
    textLayout.draw (g, Rectangle<float> (length, depth));
}

void LookAndFeel_Mostrel::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                          int width, int height)
{
    using namespace juce;
    drawTreeviewPlusMinusBox (g, Rectangle<float> (0.0f, 0.0f, (float) height, (float) height), Colours::white, isOpen,
                              false);
    // The open/close box is a square as wide as the header is high, so a header of 20 pixels
    // starts its name at 22.
    const int x = height + 2;
    g.setColour (Colours::black);
    g.setFont (Font (jmin (defaultFontSize, 0.9f * (float) height), Font::bold));
    g.drawText (name, x, 0, width - x - 4, height, Justification::centredLeft, true);
}

void LookAndFeel_Mostrel::drawPropertyComponentLabel (juce::Graphics& g, int, int height,
                                                      juce::PropertyComponent& component)
{
    using namespace juce;
    auto colour = component.findColour (PropertyComponent::labelTextColourId);
    g.setColour (component.isEnabled() ? colour : colour.withMultipliedAlpha (0.6f));
    g.setFont (Font (jmin (defaultFontSize, 0.9f * (float) (height - 3))));

    // The name gets the space to the left of the row's content: it starts at 3 and its width of
    // r.getX() - 5 ends it 2 pixels before the content. A long name may wrap to a second line.
    const auto r = getPropertyComponentContentPosition (component);
    g.drawFittedText (component.getName(), 3, r.getY(), r.getX() - 5, r.getHeight(), Justification::centredLeft, 2);
}

void LookAndFeel_Mostrel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                                 const juce::String& columnName, int, int width, int height,
                                                 bool isMouseOver, bool isMouseDown, int columnFlags)
{
    using namespace juce;
    if (isMouseDown)
        g.fillAll (Colour (0x8899aadd));
    else if (isMouseOver)
        g.fillAll (Colour (0x5599aadd));

    Rectangle<int> area (width, height);
    area.reduce (4, 0);

    if ((columnFlags & (TableHeaderComponent::sortedForwards | TableHeaderComponent::sortedBackwards)) != 0)
    {
        Path arrow;
        // The y axis points down, so the tip at -0.8 makes the arrow point up for a forward sort
        // and 0.8 makes it point down for a backward one.
        arrow.addTriangle (0.0f, 0.0f, 0.5f, (columnFlags & TableHeaderComponent::sortedForwards) != 0 ? -0.8f : 0.8f,
                           1.0f, 0.0f);
        g.setColour (Colour (0x99000000));
        // removeFromRight also shortens area, so the arrow has to be placed before the column name
        // is drawn, or the two would overlap. A header 24 pixels high gives up 12 for it.
        g.fillPath (arrow,
                    arrow.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (Colours::black);
    g.setFont (Font (jmin (defaultFontSize, 0.7f * (float) height), Font::bold));
    g.drawFittedText (columnName, area, Justification::centredLeft, 1);
}

// The caller takes ownership of the new button. A type other than these three gives nullptr.
juce::Button* LookAndFeel_Mostrel::createDocumentWindowButton (int buttonType)
{
    using namespace juce;
    Path shape;

    if (buttonType == DocumentWindow::closeButton)
    {
        shape.addLineSegment ({0.0f, 0.0f, 1.0f, 1.0f}, 0.35f);
        shape.addLineSegment ({1.0f, 0.0f, 0.0f, 1.0f}, 0.35f);
        return new LookAndFeel_Mostrel_DocumentWindowButton ("close", Colour (0xffdd1100), shape, shape);
    }

    if (buttonType == DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({0.0f, 0.5f, 1.0f, 0.5f}, 0.25f);
        return new LookAndFeel_Mostrel_DocumentWindowButton ("minimise", Colour (0xffaa8811), shape, shape);
    }

    if (buttonType == DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({0.5f, 0.0f, 0.5f, 1.0f}, 0.25f);
        shape.addLineSegment ({0.0f, 0.5f, 1.0f, 0.5f}, 0.25f);

        Path fullScreenShape;
        fullScreenShape.startNewSubPath (45.0f, 100.0f);
        fullScreenShape.lineTo (0.0f, 100.0f);
        fullScreenShape.lineTo (0.0f, 0.0f);
        fullScreenShape.lineTo (100.0f, 0.0f);
        fullScreenShape.lineTo (100.0f, 45.0f);
        fullScreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        PathStrokeType (30.0f).createStrokedPath (fullScreenShape, fullScreenShape);

        return new LookAndFeel_Mostrel_DocumentWindowButton ("maximise", Colour (0xff119911), shape, fullScreenShape);
    }

    return nullptr;
}

// The row height at which the label font fills 60 per cent, the share that getTextButtonFont
// allows: a font of 18.75 gives 31.25 and so 31. The empty label is there only because
// getLabelFont asks for one.
int getLabelRowHeight()
{
    juce::Label label;
    const auto font = juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (label);
    // In double: 22.5 / 0.6 is 37.5 and rounds up, as 37.5 / 0.6 = 62.5 does.
    return (int) std::lround ((double) font.getHeight() / 0.6);
}

juce::Font getScaledLabelFont (float factor, juce::Graphics* g)
{
    juce::Label label;
    const auto font = juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (label);
    const float height = font.getHeight() * factor;
    return g != nullptr ? g->getCurrentFont().withHeight (height) : font.withHeight (height);
}

double getDisplayDpi()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    // The first display in the list counts, whichever screen the window is on. With none, the
    // error is logged and the 0 returned makes resetDefaultFontSize use its substitute.
    if (displays.size() > 0)
        return displays.getReference (0).dpi;

    MostrelLog::writeRaw (
        MostrelLog::makeLine (juce::Time::getCurrentTime(), "",
                              "ERROR:display number out of range:0 displays:" + juce::String (displays.size())));
    return 0.0;
}
