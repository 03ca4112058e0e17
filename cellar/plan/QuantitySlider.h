#pragma once

#include "cellar/Quantity.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The slider of a quantity row: dragging moves in steps (whole litres on a
    large range), while a typed quantity and both ends are held to the
    hundredth, so that what the user types is what the form books. A typed text
    is taken only when it is a number (as a form's number row takes it) with
    no more decimals than the row keeps and lies within the range (and reaches
    the form's listeners of the value before the form's button acts,
    TypedRows::took); otherwise
    a box names the row and says why (TypedRows::refuse), and the slider
    keeps the value it had. Message thread only.
*/
class QuantitySlider : public juce::Slider
{
public:
    /** caption: the row's name, for the refusals. */
    explicit QuantitySlider (const juce::String& caption);

    /** A row of whole pieces (a count of bottles): a typed number must be whole. */
    void setWholeNumbers (bool whole) noexcept { wholeNumbers = whole; }
    bool takesWholeNumbersOnly() const noexcept { return wholeNumbers; }

    /** The step a drag moves by (the range's interval holds typed values). */
    void setDragStep (double step) noexcept { dragStep = step; }
    double getDragStep() const noexcept { return dragStep; }

    double snapValue (double attemptedValue, DragMode dragMode) override;
    double getValueFromText (const juce::String& text) override;

    /** The quantity as every other field shows a number: the user's decimal
        separator, the row's places (none for whole pieces, else the
        hundredths a quantity keeps), and the low end (a hair above nought)
        as nought. */
    juce::String getTextFromValue (double value) override;

    /** How many decimals a typed quantity may have: 0 for whole pieces, else
        the hundredths; a third decimal is refused naming the row. */
    int getNumDecimals() const noexcept { return wholeNumbers ? 0 : Quantity::decimals; }

private:
    juce::String shown (double value) const;

    void refuse (const juce::String& why);

    juce::String caption;
    double dragStep = 1.0;
    bool wholeNumbers = false;
};
