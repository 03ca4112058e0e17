/*
 * Offers the active payment methods as a choice row, from one read of the table. create fills
 * three parallel lists, text keys, ids and fiscal flags, with one entry per row in each; getText
 * and getFurs look an id up in the second and use its position in the others.
 */
#include "NacinPlacila.h"

#include "TranslatedCaptions.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

NacinPlacila::NacinPlacila (const juce::Value& value, const juce::String& name, const juce::StringArray& textKeys,
                            const juce::Array<juce::var>& methodIds, const juce::Array<juce::var>& fursFlags)
    : MostrelChoicePropertyComponent (value, name, TranslatedCaptions::of (textKeys), methodIds), keys (textKeys),
      ids (methodIds), furs (fursFlags)
{
}

std::unique_ptr<NacinPlacila> NacinPlacila::create (const juce::Value& value, const juce::String& name)
{
    juce::StringArray keys;
    juce::Array<juce::var> ids, furs;

    SQLtoXml data;
    data.sqlQuery ("SELECT * FROM nacinplacila WHERE active=1;");
    for (auto* row : data.getRows())
    {
        keys.add ("NP_" + row->getStringAttribute ("oznaka").trim());
        ids.add (row->getStringAttribute ("id").getIntValue());
        // A row without the attribute counts as false, and still adds an entry, so the three lists
        // stay in step.
        furs.add (row->getBoolAttribute ("furs", false));
    }

    return std::unique_ptr<NacinPlacila> (new NacinPlacila (value, name, keys, ids, furs));
}

juce::String NacinPlacila::getText (int id) const
{
    const int index = ids.indexOf (id);
    if (index < 0)
    {
        MostrelLog::write ("NacinPlacila::getText", "FATAL ERROR: index -1");
        return {};
    }
    return keys[index];
}

bool NacinPlacila::getFurs (int id) const
{
    // The check for -1 must come before getReference, which needs a valid index.
    const int index = ids.indexOf (id);
    if (index < 0)
    {
        MostrelLog::write ("NacinPlacila::getFurs", "FATAL ERROR: index -1");
        return false;
    }
    return (bool) furs.getReference (index);
}
