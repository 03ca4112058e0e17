/*
 * Leaves the conversion to juce::String; negative values keep their minus sign.
 */
#include "IntText.h"

juce::String IntText::of (int value)
{
    return juce::String (value);
}
