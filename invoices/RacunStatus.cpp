/*
 * Builds a choice row from two parallel lists, captions and status ids. create fills both from the
 * table before the row exists, and getText finds a status in one list and reads the caption at the
 * same index of the other.
 */
#include "RacunStatus.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

RacunStatus::RacunStatus (const juce::Value& value, const juce::String& name, const juce::StringArray& texts,
                          const juce::Array<juce::var>& values)
    : MostrelChoicePropertyComponent (value, name, texts, values), captions (texts), statuses (values)
{
}

std::unique_ptr<RacunStatus> RacunStatus::create (const juce::Value& value, const juce::String& name)
{
    juce::StringArray texts{TRANS ("Not selected")};
    juce::Array<juce::var> values{0};

    SQLtoXml data;
    data.sqlQuery ("SELECT * FROM racunstatus WHERE active=1;");
    for (auto* row : data.getRows())
    {
        // Each row adds one entry to both lists; leaving one out would shift the captions after
        // it.
        texts.add (juce::translate ("RacunStatus_" + row->getStringAttribute ("ime").trim()));
        values.add (row->getStringAttribute ("id").getIntValue());
    }

    return std::unique_ptr<RacunStatus> (new RacunStatus (value, name, texts, values));
}

juce::String RacunStatus::getText (int status) const
{
    const int index = statuses.indexOf (status);
    if (index < 0)
    {
        MostrelLog::write ("RacunStatus::getText", "FATAL ERROR: index -1");
        return {};
    }
    return captions[index];
}
