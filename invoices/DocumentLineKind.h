#pragma once

#include <juce_core/juce_core.h>

/**
    The article kind (`atip`) of a document line, as the stock postings of the
    line grids read it: kinds 2 and 3 move a stored lot, kind 4 the wine of a
    vessel.
*/
class DocumentLineKind
{
public:
    /** The kind of a line of wine drawn from a vessel. */
    static constexpr int wine = 4;

    /** Whether the line moves a stored lot (kinds 2 and 3). */
    static bool isArticle (const juce::XmlElement& line);
};
