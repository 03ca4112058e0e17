/*
 * Hands a row attribute's text to Decimal; a missing column arrives there as empty text.
 */
#include "RowAmount.h"

Decimal RowAmount::of (const juce::XmlElement& row, const char* column)
{
    return Decimal::fromText (row.getStringAttribute (column));
}
