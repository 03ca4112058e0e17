#include "SkladisceChoicePropertyComponent.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "records/ChoiceRowItems.h"

namespace
{
    // A warehouse taken out of use is offered only to the record that names
    // it: stock must not be booked where the warehouse plan no longer shows it.
    juce::String offeredWarehousesQuery (int currentId)
    {
        return "SELECT * FROM skladisce WHERE active=1 OR id=" + juce::String (currentId);
    }
} // namespace

SkladisceChoicePropertyComponent::SkladisceChoicePropertyComponent (juce::Value& value, const juce::String& name,
                                                                    const juce::StringArray& texts,
                                                                    const juce::Array<juce::var>& warehouseIds,
                                                                    const std::vector<stranka>& warehousePartners)
    : MostrelChoicePropertyComponent (name), ids (warehouseIds), partners (warehousePartners)
{
    chosen.referTo (value);
    choices = texts;
    refresh();
    offerEmptyChoices (*this);
}

std::unique_ptr<SkladisceChoicePropertyComponent>
SkladisceChoicePropertyComponent::loadAndCreate (juce::Value& value, const juce::String& name)
{
    juce::StringArray texts{TRANS ("Not selected")};
    juce::Array<juce::var> ids{0};
    std::vector<stranka> partners (1);
    partners.front().id = 0;

    {
        SQLtoXml data;
        if (data.sqlQueryDirect (offeredWarehousesQuery ((int) value.getValue())) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                const int id = row->getStringAttribute ("id").getIntValue();
                if (id < 1)
                    MostrelLog::write ("SkladisceChoicePropertyComponent::loadAndCreate",
                                       "ERROR: id of skladisce is below 1 - it is " + juce::String (id));
                texts.add (row->getStringAttribute ("ime").trim());
                ids.add (id);
                partners.emplace_back();
                partners.back().id = row->getStringAttribute ("konsig").getIntValue();
            }
        }
    }

    return std::make_unique<SkladisceChoicePropertyComponent> (value, name, texts, ids, partners);
}

int SkladisceChoicePropertyComponent::indexOf (const juce::var& id) const
{
    return ids.indexOf (id);
}

void SkladisceChoicePropertyComponent::setIndex (int index)
{
    chosen = juce::isPositiveAndBelow (index, ids.size()) ? ids[index] : juce::var();
}

int SkladisceChoicePropertyComponent::getIndex() const
{
    return indexOf (chosen.getValue());
}

juce::String SkladisceChoicePropertyComponent::getText (const juce::Value& id) const
{
    const int index = indexOf (id.getValue());
    if (index < 0)
    {
        MostrelLog::write ("SkladisceChoicePropertyComponent::getText", "FATAL ERROR: index -1");
        return {};
    }
    return choices[index];
}

stranka SkladisceChoicePropertyComponent::getKonsig (const juce::Value& id) const
{
    const int index = indexOf (id.getValue());
    if (index < 0)
    {
        MostrelLog::write ("SkladisceChoicePropertyComponent::getKonsig", "FATAL ERROR: index -1");
        return {};
    }
    return partners[(size_t) index];
}

skladisce SkladisceChoicePropertyComponent::getSkladisce() const
{
    skladisce record;
    record.id = (int) chosen.getValue();
    record.ime = getText (chosen);
    record.konsig = getKonsig (chosen);
    return record;
}

void SkladisceChoicePropertyComponent::setSkladisceID (const juce::Value& id)
{
    chosen = id.getValue();
    refresh();
}
