#include "ModelChoicePropertyComponent.h"

#include "data/MostrelLog.h"
#include "data/SQLtoXml.h"
#include "records/ChoiceRowItems.h"

namespace
{
    const char* const activeModelsQuery =
        "SELECT m.id AS id, m.oznaka as oznaka,m.volumen as volumen,m.enota as enotaid,e.oznaka as enotaoznaka,"
        "e.quantity AS quantity, e.SI as SI FROM model AS m LEFT JOIN enota AS e ON e.id = m.enota WHERE m.active=1;";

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
        record.active = true;
        return record;
    }
} // namespace

ModelChoicePropertyComponent::ModelChoicePropertyComponent (juce::Value& value, const juce::String& name,
                                                            const juce::StringArray& labels,
                                                            const juce::Array<juce::var>& modelIds,
                                                            std::vector<model> models)
    : MostrelChoicePropertyComponent (value, name, labels, modelIds), ids (modelIds), records (std::move (models))
{
    chosen.referTo (value);
    offerEmptyChoices (*this);
}

std::unique_ptr<ModelChoicePropertyComponent> ModelChoicePropertyComponent::loadAndCreate (juce::Value& value,
                                                                                           const juce::String& name)
{
    juce::StringArray labels;
    juce::Array<juce::var> ids;
    std::vector<model> models;
    {
        SQLtoXml data;
        if (data.sqlQueryDirect (activeModelsQuery) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                models.push_back (modelOfRow (*row));
                labels.add (models.back().oznaka.trim());
                ids.add (models.back().id);
            }
        }
    }

    return std::unique_ptr<ModelChoicePropertyComponent> (
        new ModelChoicePropertyComponent (value, name, labels, ids, std::move (models)));
}

model ModelChoicePropertyComponent::getIDN() const
{
    const auto current = chosen.getValue();
    for (int i = 0; i < ids.size(); ++i)
        if (ids.getReference (i) == current)
            return records[(size_t) i];

    MostrelLog::write ("ModelChoicePropertyComponent::getIDN", "WARNING: index not found");
    return {};
}
