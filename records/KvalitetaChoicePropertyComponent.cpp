#include "KvalitetaChoicePropertyComponent.h"

#include "ChoiceRowItems.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    const char* const qualityQuery = "SELECT * FROM kvaliteta;";
}

KvalitetaChoicePropertyComponent::KvalitetaChoicePropertyComponent (juce::Value& value, const juce::String& name)
    : MostrelChoicePropertyComponent (name)
{
    chosen.referTo (value);
    chosen.addListener (this);
    ListEdits::addListener (this);
}

KvalitetaChoicePropertyComponent::~KvalitetaChoicePropertyComponent()
{
    ListEdits::removeListener (this);
    chosen.removeListener (this);
}

std::unique_ptr<KvalitetaChoicePropertyComponent>
KvalitetaChoicePropertyComponent::loadAndCreate (juce::Value& value, const juce::String& name)
{
    std::unique_ptr<KvalitetaChoicePropertyComponent> row (new KvalitetaChoicePropertyComponent (value, name));
    row->reload();
    return row;
}

void KvalitetaChoicePropertyComponent::reload()
{
    choices.clear();
    ids.clear();
    {
        SQLtoXml data;
        if (data.sqlQueryDirect (qualityQuery) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                choices.add (row->getStringAttribute ("oznaka").trim());
                ids.add (row->getStringAttribute ("id").getIntValue());
            }
        }
    }
    reloadChoiceItems (*this);
}

void KvalitetaChoicePropertyComponent::setIndex (int newIndex)
{
    if (juce::isPositiveAndBelow (newIndex, ids.size()))
        chosen = ids[newIndex];
}

int KvalitetaChoicePropertyComponent::getIndex() const
{
    // The Value may hold the id as a number or as text (a setting, a row).
    const auto current = chosen.getValue();
    for (int i = 0; i < ids.size(); ++i)
        if (ids.getReference (i) == current)
            return i;
    return -1;
}

void KvalitetaChoicePropertyComponent::listEdited (const juce::String& table)
{
    if (table == "kvaliteta")
        reload();
}

void KvalitetaChoicePropertyComponent::valueChanged (juce::Value&)
{
    refresh();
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
