#pragma once

#include <juce_core/juce_core.h>

/**
    What a table cell takes when a text is typed into it in place, by the
    column's display code (CellText): the checks a typed text passes before it
    is decoded into the row, so that a cell never stores what the user did not
    mean. Number cells (codes 11 to 21) take what a number row of a form takes
    (MostrelNumberPropertyComponent: digits with one decimal mark and a
    leading minus; empty for nothing), and a cell that shows "-" for nought
    takes "-" back. Pure functions; any thread.
*/
class CellInput
{
public:
    /** Ok, or a refusal with its translated reason (the text itself is not in it). */
    static juce::Result check (int displayCode, const juce::String& typed);
};
