#pragma once

#include <juce_core/juce_core.h>

/**
    One row of a document's VAT breakdown as texts with two decimals and a
    point: the rate, the taxable base and the VAT amount. Each is "NULL" while
    the document has no line of that row's kind. A plain value; a document
    keeps one per domestic kind.
*/
struct DDVVrstica
{
    juce::String stopnja{"NULL"};
    juce::String osnova{"NULL"};
    juce::String znesek{"NULL"};
};
