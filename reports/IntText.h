#pragma once

#include <juce_core/juce_core.h>

/**
    The decimal text of a whole number, short enough to keep readable the long
    queries and log lines that the stock reports put together.
*/
class IntText
{
public:
    static juce::String of (int value);
};
