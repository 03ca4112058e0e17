#pragma once

#include <juce_core/juce_core.h>

/**
    The natural order of texts in the interface language: runs of digits compare
    by value ("Item 9" before "Item 10"), a run with a leading zero digit by
    digit ("007" before "07"), letters by the alphabet that the translation of
    "abeceda" gives (so Č sorts between C and D in Slovenian), lower-case letters
    with their upper-case forms ("male" and "velike"), characters outside the
    alphabet before its letters and by code point among themselves. An empty
    text sorts first.

    The three alphabet texts are read from the translation table at the first
    comparison and kept for the rest of the run. Returns a negative number when
    a sorts before b, 0 when they are equal for sorting, else a positive one.
*/
int compareNaturalAlphabet (const juce::String& a, const juce::String& b);

/**
    Orders the rows of a result tree by one attribute in the natural order,
    then by their "id" (the framework's natural comparison), in either
    direction. A missing attribute counts as an empty text.
*/
class RowComparator
{
public:
    /** direction: +1 ascending, -1 descending. */
    RowComparator (const juce::String& attributeName, int direction);

    int compareElements (const juce::XmlElement* a, const juce::XmlElement* b) const;

    /** Puts the children of parent in this order, equal rows as they stood:
        what sortChildElements does with this comparator, but each row's two
        texts are looked up once, not in every comparison. */
    void sortChildren (juce::XmlElement& parent) const;

private:
    /** The order of two rows by their texts of the attribute and their ids. */
    int compareTexts (const juce::String& keyA, const juce::String& idA, const juce::String& keyB,
                      const juce::String& idB) const;

    juce::String attribute;
    int direction;
};
