#pragma once

#include <juce_core/juce_core.h>

/**
    One article type of table `tip`: 2 an article made from a wine batch, 3
    the only type whose stored lots carry a bill of materials, 4 the bulk wine
    of a vessel; the stored lots are the types below 4. A plain value.
*/
class tip
{
public:
    /** The empty type: id 0, no name. */
    tip() = default;

    int id = 0;
    juce::String ime;
};
