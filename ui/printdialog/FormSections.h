#pragma once

#include "PageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/**
    The pieces a printed form is laid out of: texts, gaps, framed cells and
    bands of rows, each a block for PageLoop that lays itself into the free
    area (drawing only with a target) and answers false, with nothing laid,
    when it does not fit. Heights and gaps are millimetres of the form; a font
    of s millimetres is 1.5 x s millimetres in points high.

    The sections share the one font of the object: each sets what it needs.
    Message thread only; the object must outlive the sections it makes.
*/
class FormSections
{
public:
    using Section = PageLoop::Block;

    /** device measures (always given). */
    explicit FormSections (myPrint* device);

    /** Sets the font to sizeMm, bold or not. */
    void setFont (double sizeMm, bool bold = false);

    /** A text on its own line; fitted shrinks it into one line. */
    Section text (const juce::String& content, int justification, bool fitted = false);

    Section gap (float mm);

    /** A section with its own font, set before it is laid (also when measured). */
    Section withFont (double sizeMm, bool bold, Section section);

    /** The sections one after another, as one that fits only when all fit. */
    static Section sequence (std::vector<Section> sections);

    /** A band that needs fitHeight of free height: draw lays it into a box of
        height at the top, which the free area loses. */
    static Section band (double fitHeight, int height, std::function<void (myPrint*, juce::Rectangle<int>)> draw);

    /** A framed cell (or a bare one) with its text, inset by 3 points at the
        sides when asked; drawn only with a target. */
    void cell (myPrint* to, juce::Rectangle<int> box, const juce::String& content, int justification, bool inset,
               bool framed = true);

    /** Places the sections from next on into the page until one does not fit;
        next moves past every block placed. True when all are placed. */
    static bool placeFrom (PageLoop& pages, const char* what, const std::vector<Section>& sections, size_t& next);

    myPrint* const print;
    juce::Font font{juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain};

private:
    JUCE_DECLARE_NON_COPYABLE (FormSections)
};
