/*
 * Offers the active article types of the database as the choices of a form row, with a fixed first
 * entry for no choice. Each call of readEntries runs a new query.
 */
#include "TipChoicePropertyComponent.h"

#include "data/session/SQLtoXml.h"

namespace
{
    // An exclusive bound: the query takes ids below it, so 3 is the last one offered.
    constexpr int firstBulkType = 4;
}

TipChoicePropertyComponent::TipChoicePropertyComponent (const juce::Value& value, const juce::String& name)
    : ListedChoicePropertyComponent (value, name, {"tip"})
{
}

std::unique_ptr<TipChoicePropertyComponent> TipChoicePropertyComponent::create (const juce::Value& value,
                                                                                const juce::String& name)
{
    // The constructor is private, which rules out make_unique. Loading waits until the object is
    // complete, because a virtual call from a base constructor would not reach readEntries here.
    std::unique_ptr<TipChoicePropertyComponent> row (new TipChoicePropertyComponent (value, name));
    row->reload();
    return row;
}

juce::Array<ListedChoicePropertyComponent::Entry> TipChoicePropertyComponent::readEntries()
{
    juce::Array<Entry> entries{{TRANS ("Not selected"), 0}};
    SQLtoXml data;
    if (data.sqlQueryDirect ("SELECT * FROM tip WHERE active>0 AND id<" + juce::String (firstBulkType)) != nullptr)
        for (auto* row : data.getRows())
            entries.add ({row->getStringAttribute ("ime"), row->getStringAttribute ("id").getIntValue()});
    return entries;
}
