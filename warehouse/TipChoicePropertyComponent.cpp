#include "TipChoicePropertyComponent.h"

#include "data/session/SQLtoXml.h"

namespace
{
    constexpr int firstBulkType = 4;
}

TipChoicePropertyComponent::TipChoicePropertyComponent (const juce::Value& value, const juce::String& name,
                                                        const juce::StringArray& choices,
                                                        const juce::Array<juce::var>& values)
    : MostrelChoicePropertyComponent (value, name, choices, values)
{
}

std::unique_ptr<TipChoicePropertyComponent> TipChoicePropertyComponent::create (const juce::Value& value,
                                                                                const juce::String& name)
{
    juce::StringArray choices{TRANS ("Not selected")};
    juce::Array<juce::var> values{0};

    {
        SQLtoXml data;
        if (data.sqlQueryDirect ("SELECT * FROM tip WHERE active>0 AND id<" + juce::String (firstBulkType)) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                choices.add (row->getStringAttribute ("ime"));
                values.add (row->getStringAttribute ("id").getIntValue());
            }
        }
    }

    return std::unique_ptr<TipChoicePropertyComponent> (new TipChoicePropertyComponent (value, name, choices, values));
}
