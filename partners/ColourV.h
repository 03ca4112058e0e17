#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PregledBaze;

/**
    A table cell of the variety browser that shows a variety's colour as a
    filled swatch instead of the number. The table owns it and sizes it to the
    cell; it reads the colour from the browser's rows. Message thread only.
*/
class ColourV : public juce::Component
{
public:
    /** owner: the browser whose rows the swatch reads (not owned; it owns the
        table that holds the swatch). Black until setRow. */
    explicit ColourV (PregledBaze& owner);
    ~ColourV() override;

    /** Takes the colour of row row (from 0) of the owner's rows: its "barva"
        as a signed ARGB number, black when the row or the value is missing. A
        number without an alpha byte is drawn opaque. */
    void setRow (int row);

    /** The colour the swatch fills itself with. */
    juce::Colour getColour() const noexcept { return colour; }

    void paint (juce::Graphics&) override;

private:
    PregledBaze& owner;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourV)
};
