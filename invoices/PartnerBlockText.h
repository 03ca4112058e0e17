#pragma once

#include <juce_graphics/juce_graphics.h>

/** The partner text of a printed document head as it may stand in its box of
    that width: its first maxLines lines, each cut to end in "..." where it is
    still wider than the box in font (as myPrint::adjustFontSize leaves it), so
    that no line wraps onto a further one below the box. Any thread. */
juce::String partnerBlockText (const juce::String& text, const juce::Font& font, int width, int maxLines);
