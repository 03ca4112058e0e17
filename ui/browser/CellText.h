#pragma once

#include "data/values/ChoiceList.h"

#include <juce_graphics/juce_graphics.h>

/**
    The text a table cell shows for a stored value, by the column's display
    code, and the stored form of a text the user typed into such a cell.

    Stored values are the server's text forms (plain digits with a point, SQL
    dates). Shown texts use the interface language: the translated decimal
    separator, the translated date pattern, translated words for flags and
    codes. Message thread or any thread that does not change the translation
    table meanwhile.
*/
class CellText
{
public:
    /** The shown text of a raw value; sets the justification the code gives.
        widthInChars is the layout's width of the column (it limits code 8). */
    static juce::String format (int code, const juce::String& raw, int widthInChars,
                                juce::Justification& justification);

    /** The stored form of a typed text. Code 4 has no true inverse: a caption of
        a document type gives its code, any other text stays as typed. A date
        (codes 22 and 24) is read by DateTime::fromTypedText; one it cannot read
        gives an empty text, which is why CellInput refuses it first. */
    static juce::String decode (int code, const juce::String& text);

    /** The decimals decode keeps of a number typed into a cell of the code
        (two, four, or none for a count); -1 for a cell that is no number. */
    static int decimalsKept (int code) noexcept;

    /** The item kinds of document lines, captions the translations of "opis_"
        keys, in the order of the codes 1-7 and 101-118. */
    static ChoiceList opisPostavkChoices();
};
