/*
 * Trims a partner text to a number of lines and a width before it is laid out.
 */
#include "PartnerBlockText.h"

juce::String partnerBlockText (const juce::String& text, const juce::Font& font, int width, int maxLines)
{
    auto lines = juce::StringArray::fromLines (text);
    lines.removeRange (maxLines, lines.size());
    const auto fits = [&] (const juce::String& line)
    { return std::ceil (font.getStringWidthFloat (line)) <= (float) width; };
    for (auto& line : lines)
    {
        if (fits (line))
            continue;
        auto cut = line;
        // When not even the dots fit, the loop stops at the empty text and the line becomes just
        // "...".
        while (cut.isNotEmpty() && !fits (cut + "..."))
            cut = cut.dropLastCharacters (1);
        line = cut + "...";
    }
    return lines.joinIntoString ("\n");
}
