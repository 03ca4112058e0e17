#pragma once

#include <juce_core/juce_core.h>

/**
    What a table cell takes when a text is typed into it in place, by the
    column's display code (CellText): the checks a typed text passes before it
    is decoded into the row, so that a cell never stores what the user did not
    mean. Number cells (codes 11 to 21) take what a number row of a form takes
    (MostrelNumberPropertyComponent: digits with one decimal mark and a
    leading minus; empty for nothing), and a cell that shows "-" for nought
    takes "-" back. Date cells (codes 22 and 24) take only a date that
    DateTime::fromTypedText reads, never an empty text: a payment or a record
    is always dated, and a text that is not a date must not become today.
    Pure functions; any thread.
*/
class CellInput
{
public:
    /** Ok, or a refusal with its translated reason (the text itself is not in it). */
    static juce::Result check (int displayCode, const juce::String& typed);

    /** Whether cells of the code show and take a date. */
    static bool isDate (int displayCode) noexcept { return displayCode == 22 || displayCode == 24; }
};
