#pragma once

#include "data/values/Decimal.h"

#include <juce_core/juce_core.h>

/**
    An amount column of a row the document lists read from the server, which
    writes amounts as decimal text.
*/
class RowAmount
{
public:
    /** The column's text as Decimal::fromText reads it: zero when the row lacks
        the column or its text is no number. */
    static Decimal of (const juce::XmlElement& row, const char* column);
};
