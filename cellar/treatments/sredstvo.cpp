#include "sredstvo.h"

namespace
{
    // A description this long is cut so that the text stays on one line.
    constexpr int longDescription = 14;
    constexpr int shownOfLongDescription = 10;
} // namespace

juce::String sredstvo::getText() const
{
    if (id <= 0)
        return {};
    if (opis.isEmpty())
        return oznaka;
    // juce::String counts code points, as the cut must.
    if (opis.length() < longDescription)
        return oznaka + "(" + opis + ")";
    return oznaka + "(" + opis.substring (0, shownOfLongDescription) + "...)";
}
