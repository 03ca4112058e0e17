#pragma once

#include "MostrelPrintSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The page device on which every printed document is drawn: the PostScript
    target and the receipt target implement it (they live with the printing
    code); callers get one from PrintTargetFactory and never know where the
    output goes.

    Geometry is in PostScript points (1/72 inch); y grows downwards. A caller
    may lay its pages out once without drawing to count them, then calls
    startDocument with the total of all copies, draws, calls newPage before
    every further page and save once at the end. Message thread only.

    The static layout functions measure always and draw only when they are
    given a drawing target, so a counting pass and a drawing pass lay out the
    same pages. Each takes the height it used from the top of the free area and
    returns false, drawing nothing, when it does not fit. A block that is taller
    than a whole page area (getPageArea (true)) can never fit, so it is cut at
    the foot of the free area and takes all of it, and a caller that begins a
    new page on false always moves on. The functions that set a font height or
    weight leave the caller's font changed.
*/
class myPrint
{
public:
    myPrint (const juce::String& title, int pageWidth, int pageHeight);

    /** Targets are owned through this interface (std::unique_ptr<myPrint>). */
    virtual ~myPrint();

    /** Ends the current page and begins the next; the number is for the log of
        callers, targets do not use it. */
    virtual void newPage (int pageNumber) = 0;

    /** Begins the output for that many pages (all copies together). */
    virtual void startDocument (int pageTotal) = 0;

    /** The page, or with lessBorders the page less the configured borders. */
    virtual juce::Rectangle<int> getPageArea (bool lessBorders) = 0;

    /** The page borders in points: top, left, bottom, right. */
    virtual juce::BorderSize<int> getBorderPTS() = 0;

    /** Millimetres to whole points (0 on targets without a page). */
    virtual int mmToPTS (double mm) = 0;

    /** Finishes the output: opens the preview or prints on the named printer
        (the configured one when the name is empty). */
    virtual void save (const juce::String& printerName) = 0;

    virtual void drawImageStream (juce::InputStream& stream, juce::Rectangle<float> area) = 0;
    virtual void drawImageFile (const juce::File& file, juce::Rectangle<float> area) = 0;
    virtual void drawDrawable (juce::Drawable* drawable, juce::Rectangle<float> area) = 0;
    virtual void drawBox (juce::Rectangle<float> area) = 0;
    virtual void setFill (const juce::FillType& fill) = 0;
    virtual void fillRect (const juce::Rectangle<float>& area) = 0;
    virtual void fillPath (const juce::Path& path, const juce::AffineTransform& transform) = 0;

    /** The program line at the foot of a page; nothing by default. */
    virtual void printProgramLine() {}

    /** Copies every option into the target's own settings and takes the
        preview flag from the job's preview (PrintOptions). */
    void setPrintSettings (const MostrelPrintSettings& settings);

    /** Millimetres to points as every target counts them: the integer part of mm / 0.35278. */
    static int millimetresToPoints (double mm);

    //==============================================================================
    /** The company facts that page headers and footers print. The application
        fills companySource at start-up; without it the blocks are empty. */
    struct Company
    {
        juce::String ime, dolgoime, naslov, posta, drzavaDolgo, naselje;
        juce::String email, web, telefon, telefon2, faks, mobi;
        juce::String maticna, davcna /**< as printed */, iban /**< in groups of four */, swift;
        int tipdavka = 0;
    };

    static std::function<Company()> companySource;

    /** The page header (logo, company block, tax and bank identifiers). */
    static bool printHeader (myPrint* pageUnitSource, myPrint* target, juce::Font& font, juce::Rectangle<int>& area,
                             myPrint* setup);

    /** The footer of one page: company line and "page n/total", in a band that
        the caller cut from the bottom of the page. */
    static bool printFooter (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                             int pageNumber, int pageCount);

    static juce::String getFooterText (int pageNumber, int pageCount, bool withCompanyData);

    /** Removes a gap of gapMm millimetres from the top of the area. */
    static bool printVSpace (juce::Rectangle<int>& area, myPrint* setup, float gapMm);

    /** A free text: fitted into one line, or justified and wrapped. */
    static bool printText (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                           const juce::String& text, int justification, bool fitted);

    /** The document title, bold at 24 points (16 when wider than 0.9 of the
        area), 10 x "border" below the top of the area. */
    static bool printTitle (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                            const juce::String& title);

    /** Place and date at the left, the user label and the user's long name
        (setting "uporabnikdolgoime") at the right. */
    static bool printKrajUporabnik (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                                    const juce::String& userLabel);

    /** The user label and the user's long name, at the right. */
    static bool printUporabnik (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                                const juce::String& userLabel);

    /** Two signature columns: the left label over the user's long name, and the
        right label. */
    static bool printUporabnikSignature (myPrint* target, juce::Font& font, juce::Rectangle<int>& area, myPrint* setup,
                                         const juce::String& leftLabel, const juce::String& rightLabel);

    /** A frame of the line width centred on the edge of the area, with a white
        inside; drawn before the content, the area is not changed. The fills are
        set on colourSource (the target when that is null). */
    static bool printBorders (myPrint* colourSource, myPrint* target, juce::Rectangle<int>& area, myPrint* setup,
                              float lineWidth);

    /** Shrinks the font by steps of 10 % (never below 10 points) until every
        line of the text is as narrow as the area. */
    static void adjustFontSize (juce::Font& font, const juce::String& text, const juce::Rectangle<int>& area);

    //==============================================================================
    juce::String title;
    int pageWidth = 0;
    int pageHeight = 0;
    bool preview = false;
    MostrelPrintSettings printSettings;

private:
    JUCE_DECLARE_NON_COPYABLE (myPrint)
};
