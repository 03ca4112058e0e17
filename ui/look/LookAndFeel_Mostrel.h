#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The program's own look: a warm palette (cream backgrounds, dark brown
    buttons), one default font height that the user sets in millimetres
    (setting `fontsize_mm`) and that scales every row of the interface, an
    optional tiled background picture (setting `backgroundfile`) and a few
    drawing details. Everything else is drawn as by juce::LookAndFeel_V3.

    All text is set in DejaVu Sans (loaded from the Debian font files once), so
    layouts and screenshots do not depend on the fonts of the machine.

    Made, used and deleted on the message thread; it must stay alive while it is
    the default look or the look of any component.
*/
class LookAndFeel_Mostrel : public juce::LookAndFeel_V3
{
public:
    /** Sets the palette, loads the background picture and computes the default
        font height from the display and the settings store. */
    LookAndFeel_Mostrel();
    ~LookAndFeel_Mostrel() override;

    /** Recomputes the DPI, `fontsize_mm` and the default font height. */
    void resetDefaultFontSize();

    /** The default font height in pixels: `fontsize_mm` × DPI / 25.6. */
    float getDefaultFontSize() const noexcept { return defaultFontSize; }

    float getDpi() const noexcept { return dpi; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }

    /** The DPI the look uses in place of the display's while set (0 clears it).
        Lets tests and screenshots lay out at a fixed resolution. */
    static void setDpiOverride (float dotsPerInch);

    /** The DejaVu Sans typeface of the given style (plain or bold), found
        through fontconfig; null when fontconfig knows no such face, and texts
        then use JUCE's default sans-serif face. */
    static juce::Typeface::Ptr getProgramTypeface (bool bold);

    /** The font file fontconfig has for the family in the plain or bold
        weight; empty when it has none (not another family's face). */
    static juce::File findFontFile (const juce::String& family, bool bold);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Font getLabelFont (juce::Label&) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width,
                                         int height) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** JUCE's layout, with the file name's box moved right as far as its
        caption ("file:" translated) needs at the program's label font. */
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

private:
    float dpi = 80.0f;
    float fontSizeMm = 6.0f;
    float defaultFontSize = 18.75f;
    juce::Image backgroundImage;
    juce::Colour backgroundColour;
};

/** The height of one row of buttons or controls: the label font height of the
    current default look divided by 0.6, rounded. Message thread. */
int getLabelRowHeight();

/** The label font of the current default look with its height scaled by factor;
    with a graphics context, that context's font at the scaled height. */
juce::Font getScaledLabelFont (float factor, juce::Graphics* g = nullptr);

/** Dots per inch of the first display, or 0 (with a log line) when there is none. */
double getDisplayDpi();
