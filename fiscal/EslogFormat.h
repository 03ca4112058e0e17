#pragma once

#include "data/values/Decimal.h"

/**
    How the e-invoice writes its amounts and units. Amounts have exactly two
    decimals and a point and follow the money rule of the documents: a double
    is read as the decimal it was stored from, so 1.005 gives 1.01, and a value
    that rounds to zero has no minus sign.
*/
class EslogFormat
{
public:
    static juce::String znesek (Decimal value) { return value.toString (2); }
    static juce::String znesek (double value) { return Decimal::fromDouble (value).toString (2); }
};

/** The unit code of a line's unit text: "l" LTR, "kos" PCE, "kg" KGM, any
    other text (compared exactly) PCE. */
juce::String enotaMereKoda (const juce::String& enota);
