/*
 * Supplies the records of kvaliteta to the listed choice row, which keeps the ids and the
 * selection; naming the table in the constructor makes the base class read it again after an edit.
 */
#include "KvalitetaChoicePropertyComponent.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    const char* const qualityQuery = "SELECT * FROM kvaliteta;";
}

KvalitetaChoicePropertyComponent::KvalitetaChoicePropertyComponent (juce::Value& value, const juce::String& name)
    : ListedChoicePropertyComponent (value, name, {"kvaliteta"})
{
}

std::unique_ptr<KvalitetaChoicePropertyComponent>
KvalitetaChoicePropertyComponent::loadAndCreate (juce::Value& value, const juce::String& name)
{
    // The list is loaded after construction because reload() calls the virtual readEntries(),
    // which a base class constructor could not dispatch to this class.
    std::unique_ptr<KvalitetaChoicePropertyComponent> row (new KvalitetaChoicePropertyComponent (value, name));
    row->reload();
    return row;
}

juce::Array<ListedChoicePropertyComponent::Entry> KvalitetaChoicePropertyComponent::readEntries()
{
    juce::Array<Entry> entries;
    SQLtoXml data;
    if (data.sqlQueryDirect (qualityQuery) != nullptr)
        for (auto* row : data.getRows())
            entries.add ({row->getStringAttribute ("oznaka").trim(), row->getStringAttribute ("id").getIntValue()});
    return entries;
}

int KvalitetaChoicePropertyComponent::getID() const
{
    // The id comes from the loaded list, so it is an integer even when the Value holds the same id
    // as text.
    if (const int index = getIndex(); index >= 0)
        return (int) ids[index];

    MostrelLog::write ("KvalitetaChoicePropertyComponent::getID", "WARNING: index not found");
    return -1;
}
