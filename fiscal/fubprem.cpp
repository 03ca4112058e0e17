/*
 * Fills a premises record from a result row, or from just an id and a label with the other members
 * at their defaults.
 */
#include "fubprem.h"

// A row without an id gets 0, not the -1 that means no premises.
fubprem::fubprem (const juce::XmlElement& row)
    : id (row.getIntAttribute ("id", 0)), status (row.getIntAttribute ("status", 0)),
      active (row.getBoolAttribute ("active"))
{
    // Pairs each member with its attribute; a text member left out here would stay empty.
    const std::pair<juce::String*, const char*> texts[] = {
        {&oznakapp, "oznakapp"},
        {&kataster, "kataster"},
        {&stavba, "stavba"},
        {&delstavbe, "delstavbe"},
        {&ulica, "ulica"},
        {&hisna, "hisna"},
        {&hisnadodatno, "hisnadodatno"},
        {&obcina, "obcina"},
        {&mesto, "mesto"},
        {&postna, "postna"},
        {&opombe, "opombe"},
    };
    for (auto& [text, name] : texts)
        *text = row.getStringAttribute (name).trim();

    // Without a stored time the record keeps now, as for any text that is no date.
    if (const auto stored = row.getStringAttribute ("veljava").trim(); stored.isNotEmpty())
        veljava = stored;
}

fubprem::fubprem (int premisesId, const juce::String& label) : id (premisesId), oznakapp (label) {}
