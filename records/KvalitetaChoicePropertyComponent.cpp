#include "KvalitetaChoicePropertyComponent.h"

#include "ChoiceRowItems.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    const char* const qualityQuery = "SELECT * FROM kvaliteta;";
}

KvalitetaChoicePropertyComponent::KvalitetaChoicePropertyComponent (juce::Value& value, const juce::String& name,
                                                                    const juce::StringArray& labels,
                                                                    const juce::Array<juce::var>& qualityIds)
    : MostrelChoicePropertyComponent (value, name, labels, qualityIds), ids (qualityIds)
{
    chosen.referTo (value);
    offerEmptyChoices (*this);
}

std::unique_ptr<KvalitetaChoicePropertyComponent>
KvalitetaChoicePropertyComponent::loadAndCreate (juce::Value& value, const juce::String& name)
{
    juce::StringArray labels;
    juce::Array<juce::var> ids;
    {
        SQLtoXml data;
        if (data.sqlQueryDirect (qualityQuery) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                labels.add (row->getStringAttribute ("oznaka").trim());
                ids.add (row->getStringAttribute ("id").getIntValue());
            }
        }
    }

    return std::unique_ptr<KvalitetaChoicePropertyComponent> (
        new KvalitetaChoicePropertyComponent (value, name, labels, ids));
}

int KvalitetaChoicePropertyComponent::getID() const
{
    // The Value may hold the id as a number or as text (a setting, a row).
    const auto current = chosen.getValue();
    for (auto& id : ids)
        if (id == current)
            return (int) id;

    MostrelLog::write ("KvalitetaChoicePropertyComponent::getID", "WARNING: index not found");
    return -1;
}
