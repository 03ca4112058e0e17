/*
 * Offers the active bottle models as a choice whose result is an id in a Value shared with the
 * form. reload fills choices, ids and records in one pass, so one index means the same model in
 * all three; setIndex, getIndex and getIDN depend on that. The row redraws when the Value changes
 * and reloads when the model table is edited.
 */
#include "ModelChoicePropertyComponent.h"

#include <algorithm>

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "records/ChoiceRowItems.h"

namespace
{
    const char* const activeModelsQuery =
        "SELECT m.id AS id, m.oznaka as oznaka,m.volumen as volumen,m.enota as enotaid,e.oznaka as enotaoznaka,"
        "e.quantity AS quantity, e.SI as SI FROM model AS m LEFT JOIN enota AS e ON e.id = m.enota WHERE m.active=1;";

    // The attribute names are the aliases of activeModelsQuery. A missing attribute reads as empty
    // text, and its number as 0.
    model modelOfRow (const juce::XmlElement& row)
    {
        model record;
        record.id = row.getStringAttribute ("id").getIntValue();
        record.oznaka = row.getStringAttribute ("oznaka");
        record.volumen = row.getStringAttribute ("volumen").getDoubleValue();
        record.enota.id = row.getStringAttribute ("enotaid").getIntValue();
        record.enota.oznaka = row.getStringAttribute ("enotaoznaka");
        record.enota.quantity = row.getStringAttribute ("quantity").getIntValue();
        record.enota.SI = row.getStringAttribute ("SI").getDoubleValue();
        // The query selects no active column; its WHERE clause lets only active models through.
        record.active = true;
        return record;
    }
} // namespace

ModelChoicePropertyComponent::ModelChoicePropertyComponent (juce::Value& value, const juce::String& name)
    : MostrelChoicePropertyComponent (name)
{
    // Shares the caller's value source, so a pick here reaches the form and a change made
    // elsewhere reaches this row.
    chosen.referTo (value);
    chosen.addListener (this);
    ListEdits::addListener (this);
}

ModelChoicePropertyComponent::~ModelChoicePropertyComponent()
{
    ListEdits::removeListener (this);
    chosen.removeListener (this);
}

std::unique_ptr<ModelChoicePropertyComponent> ModelChoicePropertyComponent::loadAndCreate (juce::Value& value,
                                                                                           const juce::String& name)
{
    // make_unique cannot reach the private constructor.
    std::unique_ptr<ModelChoicePropertyComponent> row (new ModelChoicePropertyComponent (value, name));
    row->reload();
    return row;
}

int ModelChoicePropertyComponent::getNumModels() const noexcept
{
    // Ids below 2 are not counted: a list with the ids 1, 4 and 9 gives 2.
    return (int) std::count_if (records.begin(), records.end(), [] (const model& m) { return m.id >= 2; });
}

void ModelChoicePropertyComponent::reload()
{
    choices.clear();
    ids.clear();
    records.clear();
    {
        // The inner block ends the connection before the items are rebuilt. After a failed query
        // the lists stay empty, while the chosen id is left alone.
        SQLtoXml data;
        if (data.sqlQueryDirect (activeModelsQuery) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                records.push_back (modelOfRow (*row));
                choices.add (records.back().oznaka.trim());
                ids.add (records.back().id);
            }
        }
    }
    reloadChoiceItems (*this);
}

void ModelChoicePropertyComponent::setIndex (int newIndex)
{
    // An index outside the list, such as -1 for no selection, leaves the chosen id as it was.
    if (juce::isPositiveAndBelow (newIndex, ids.size()))
        chosen = ids[newIndex];
}

int ModelChoicePropertyComponent::getIndex() const
{
    // Gives -1 when the chosen id is not among the loaded models, for example after the model was
    // taken out of use.
    return ids.indexOf (chosen.getValue());
}

void ModelChoicePropertyComponent::listEdited (const juce::String& table)
{
    if (table == "model")
        reload();
}

void ModelChoicePropertyComponent::valueChanged (juce::Value&)
{
    refresh();
}

model ModelChoicePropertyComponent::getIDN() const
{
    const int index = getIndex();
    if (index >= 0)
        return records[(size_t) index];

    MostrelLog::write ("ModelChoicePropertyComponent::getIDN", "WARNING: index not found");
    return {};
}
