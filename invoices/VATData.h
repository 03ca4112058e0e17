#pragma once

#include <juce_core/juce_core.h>

/**
    One VAT entry of a fiscal invoice record: the rate, the taxable amount and
    the tax amount, each a decimal number as text or "NULL" when absent. A
    plain value.
*/
struct VATData
{
    juce::String TaxRate;
    juce::String TaxableAmount;
    juce::String TaxAmount;
};
