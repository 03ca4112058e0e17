#include "fubprem.h"

fubprem::fubprem (const juce::XmlElement& row)
    : id (row.getIntAttribute ("id", 0)), oznakapp (row.getStringAttribute ("oznakapp").trim())
{
}

fubprem::fubprem (int premisesId, const juce::String& label) : id (premisesId), oznakapp (label) {}
