/*
 * Tests the line's `atip`; a missing attribute reads as 0 and fails.
 */
#include "DocumentLineKind.h"

bool DocumentLineKind::isArticle (const juce::XmlElement& line)
{
    const int kind = line.getIntAttribute ("atip");
    return kind == 2 || kind == 3;
}
