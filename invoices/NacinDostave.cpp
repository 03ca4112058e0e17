/*
 * Offers the active delivery methods as a choice row, from one read of the table. create fills two
 * parallel lists, text keys and ids, and the constructor passes the translated keys and the ids to
 * the base class; getText uses the position of an id to find its key.
 */
#include "NacinDostave.h"

#include "TranslatedCaptions.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

NacinDostave::NacinDostave (const juce::Value& value, const juce::String& name, const juce::StringArray& textKeys,
                            const juce::Array<juce::var>& methodIds)
    : MostrelChoicePropertyComponent (value, name, TranslatedCaptions::of (textKeys), methodIds), keys (textKeys),
      ids (methodIds)
{
}

std::unique_ptr<NacinDostave> NacinDostave::create (const juce::Value& value, const juce::String& name)
{
    juce::StringArray keys;
    juce::Array<juce::var> ids;

    SQLtoXml data;
    data.sqlQuery ("SELECT * FROM nacindostave WHERE active=1;");
    for (auto* row : data.getRows())
    {
        keys.add ("ND_" + row->getStringAttribute ("oznaka").trim());
        ids.add (row->getStringAttribute ("id").getIntValue());
    }

    return std::unique_ptr<NacinDostave> (new NacinDostave (value, name, keys, ids));
}

juce::String NacinDostave::getText (const juce::var& id) const
{
    // Gives -1 for an id that was not among the active rows when create ran.
    const int index = ids.indexOf (id);
    if (index < 0)
    {
        MostrelLog::write ("NacinDostave::getText", "FATAL ERROR: index -1");
        return {};
    }
    return keys[index];
}
