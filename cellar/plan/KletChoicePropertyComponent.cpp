#include "KletChoicePropertyComponent.h"

#include "data/SQLtoXml.h"
#include "records/ChoiceRowItems.h"

KletChoicePropertyComponent::KletChoicePropertyComponent (juce::Value& value, const juce::String& name,
                                                          const juce::StringArray& texts,
                                                          const juce::Array<juce::var>& cellarIds)
    : MostrelChoicePropertyComponent (name), ids (cellarIds)
{
    chosen.referTo (value);
    choices = texts;
    refresh();
    offerEmptyChoices (*this);
}

std::unique_ptr<KletChoicePropertyComponent> KletChoicePropertyComponent::loadAndCreate (juce::Value& value,
                                                                                         const juce::String& name)
{
    juce::StringArray texts{TRANS ("Not selected")};
    juce::Array<juce::var> ids{0};
    {
        SQLtoXml data;
        if (data.sqlQueryDirect ("SELECT * FROM klet") != nullptr)
        {
            for (auto* row : data.getRows())
            {
                texts.add (row->getStringAttribute ("ime").trim());
                ids.add (row->getStringAttribute ("id").getIntValue());
            }
        }
    }
    return std::make_unique<KletChoicePropertyComponent> (value, name, texts, ids);
}

void KletChoicePropertyComponent::setIndex (int index)
{
    chosen = juce::isPositiveAndBelow (index, ids.size()) ? ids[index] : juce::var();
}

int KletChoicePropertyComponent::getIndex() const
{
    return ids.indexOf (chosen.getValue());
}

klet KletChoicePropertyComponent::getKlet() const
{
    klet cellar;
    const int index = getIndex();
    if (index < 0)
        return cellar;
    cellar.id = (int) ids[index];
    cellar.ime = choices[index];
    return cellar;
}
