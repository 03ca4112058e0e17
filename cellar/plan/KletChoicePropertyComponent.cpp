#include "KletChoicePropertyComponent.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

std::unique_ptr<KletChoicePropertyComponent> KletChoicePropertyComponent::loadAndCreate (const juce::Value& value,
                                                                                         const juce::String& label)
{
    juce::StringArray texts{TRANS ("Not selected")};
    juce::Array<juce::var> ids{0};

    {
        SQLtoXml data;
        data.sqlQueryDirect ("SELECT * FROM klet");
        for (auto* row : data.getRows())
        {
            const int id = row->getIntAttribute ("id", 0);
            texts.add (row->getStringAttribute ("ime"));
            ids.add (id);
            if (id < 1)
                MostrelLog::write ("KletChoicePropertyComponent::loadAndCreate",
                                   "ERROR: id of klet is below 1 - it is " + juce::String (id));
        }
    }
    return std::make_unique<KletChoicePropertyComponent> (value, label, texts, ids);
}

KletChoicePropertyComponent::KletChoicePropertyComponent (const juce::Value& source, const juce::String& label,
                                                          const juce::StringArray& texts,
                                                          const juce::Array<juce::var>& entryValues)
    : MostrelChoicePropertyComponent (label), values (entryValues)
{
    choices = texts;
    value.referTo (source);
    refresh();
}

KletChoicePropertyComponent::~KletChoicePropertyComponent() = default;

void KletChoicePropertyComponent::setIndex (int index)
{
    value = juce::isPositiveAndBelow (index, values.size()) ? values[index] : juce::var();
}

int KletChoicePropertyComponent::getIndex() const
{
    const auto current = value.getValue();
    for (int i = 0; i < values.size(); ++i)
        if (values[i] == current)
            return i;
    return -1;
}

juce::String KletChoicePropertyComponent::getText() const
{
    const int index = getIndex();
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
    cellar.id = (int) value.getValue();
    cellar.ime = getText();
    cellar.active = false;
    return cellar;
}
