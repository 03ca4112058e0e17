/*
 * Maps unit texts to codes; case matters, so "KG" gives PCE.
 */
#include "EslogFormat.h"

juce::String enotaMereKoda (const juce::String& enota)
{
    if (enota == "l")
        return "LTR";
    if (enota == "kg")
        return "KGM";
    return "PCE";
}
