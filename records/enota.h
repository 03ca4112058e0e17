#pragma once

#include <juce_core/juce_core.h>

/**
    One unit of measure of table `enota`: bottle models, articles, treatments
    and analyses name it by id. Its quantity bits say what it can measure (2
    volume, 64 pieces, ...), and SI is the factor to the base unit, so a
    value in this unit times SI is the value in the base unit (7 "l" has
    0.001: litres to cubic metres). A plain value, copied freely.
*/
class enota
{
public:
    /** The empty unit: id 0, no label, no quantity bits, factor 0. */
    enota() = default;

    int id = 0;
    juce::String oznaka;
    int quantity = 0;
    double SI = 0.0;
};
