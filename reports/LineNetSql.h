#pragma once

#include <juce_core/juce_core.h>

/**
    The net of a document line in the queries of the reports that name the
    line "p" and its document "r": quantity times price, less the document's
    and then the line's discount, rounded to cents on the server.
*/
class LineNetSql
{
public:
    /** The SQL expression of the rounded net. */
    static juce::String rounded();
};
