/*
 * Supplies the cellar list and the chosen cellar for a choice row whose general behaviour lies in
 * ListedChoicePropertyComponent. The factory builds the row and then loads it; readEntries()
 * delivers the pairs of text and id.
 */
#include "KletChoicePropertyComponent.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

std::unique_ptr<KletChoicePropertyComponent> KletChoicePropertyComponent::loadAndCreate (const juce::Value& value,
                                                                                         const juce::String& label)
{
    std::unique_ptr<KletChoicePropertyComponent> row (new KletChoicePropertyComponent (value, label));
    // Loading waits until the object is complete: a virtual call made from the base constructor
    // would not reach this class's readEntries().
    row->reload();
    return row;
}

KletChoicePropertyComponent::KletChoicePropertyComponent (const juce::Value& value, const juce::String& label)
    : ListedChoicePropertyComponent (value, label, {"klet"})
{
}

KletChoicePropertyComponent::~KletChoicePropertyComponent() = default;

juce::Array<ListedChoicePropertyComponent::Entry> KletChoicePropertyComponent::readEntries()
{
    juce::Array<Entry> entries{{TRANS ("Not selected"), 0}};
    SQLtoXml data;
    data.sqlQueryDirect ("SELECT * FROM klet");
    for (auto* row : data.getRows())
    {
        const int id = row->getIntAttribute ("id", 0);
        entries.add ({row->getStringAttribute ("ime"), id});
        // The entry is offered all the same, but an id of 0 could not be told from "Not selected",
        // hence the log line.
        if (id < 1)
            MostrelLog::write ("KletChoicePropertyComponent::readEntries",
                               "ERROR: id of klet is below 1 - it is " + juce::String (id));
    }
    return entries;
}

juce::String KletChoicePropertyComponent::getText() const
{
    const int index = getIndex();
    // Checked before the lookup, as -1 is no position in choices.
    if (index == -1)
    {
        MostrelLog::write ("KletChoicePropertyComponent::getText", "FATAL ERROR: index -1");
        return {};
    }
    return choices[index];
}

::klet KletChoicePropertyComponent::getKlet() const
{
    ::klet cellar;
    // The id comes from the Value and the name from the list index, so with index -1 the name is
    // empty while the id stays.
    cellar.id = (int) chosen.getValue();
    cellar.ime = getText();
    cellar.active = false;
    return cellar;
}
