#pragma once

#include <juce_core/juce_core.h>

/** A test's literal with letters beyond ASCII ("Davčna", "Šmarje"), which the
    sources hold in UTF-8, as a JUCE string. */
inline juce::String u8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
