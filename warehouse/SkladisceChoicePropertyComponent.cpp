/*
 * Fills the warehouse row from the database and answers name and partner lookups for it.
 * readEntries() builds the entries and the partners vector side by side, and the position of an
 * entry is the only key between them, so both must grow together.
 */
#include "SkladisceChoicePropertyComponent.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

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
                                                                    Offered which)
    : ListedChoicePropertyComponent (value, name, {"skladisce"}), offered (which)
{
}

std::unique_ptr<SkladisceChoicePropertyComponent>
SkladisceChoicePropertyComponent::loadAndCreate (juce::Value& value, const juce::String& name, Offered offered)
{
    // Plain new, because make_unique cannot reach the private constructor. The list is loaded
    // afterwards, since a virtual readEntries() must not be relied on while a base constructor
    // runs.
    std::unique_ptr<SkladisceChoicePropertyComponent> row (new SkladisceChoicePropertyComponent (value, name, offered));
    row->reload();
    return row;
}

juce::Array<ListedChoicePropertyComponent::Entry> SkladisceChoicePropertyComponent::readEntries()
{
    juce::Array<Entry> entries{{TRANS ("Not selected"), 0}};
    // Starts again with one partner of id 0, which pairs with the "Not selected" entry at index 0
    // and drops the partners of an earlier read.
    partners.assign (1, {});
    partners.front().id = 0;

    SQLtoXml data;
    const auto query = offered == Offered::all ? juce::String ("SELECT * FROM skladisce")
                                               : offeredWarehousesQuery ((int) chosen.getValue());
    if (data.sqlQueryDirect (query) != nullptr)
    {
        for (auto* row : data.getRows())
        {
            // An id below 1 is logged but still added, with its partner, so the positions stay in
            // step.
            const int id = row->getStringAttribute ("id").getIntValue();
            if (id < 1)
                MostrelLog::write ("SkladisceChoicePropertyComponent::readEntries",
                                   "ERROR: id of skladisce is below 1 - it is " + juce::String (id));
            entries.add ({row->getStringAttribute ("ime").trim(), id});
            partners.emplace_back();
            partners.back().id = row->getStringAttribute ("konsig").getIntValue();
        }
    }
    return entries;
}

juce::String SkladisceChoicePropertyComponent::getText (const juce::Value& id) const
{
    // The index is negative when the id is not on offer, for example a deactivated warehouse that
    // is not the row's value.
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
    // Valid because readEntries() adds one partner for each entry.
    return partners[(size_t) index];
}

skladisce SkladisceChoicePropertyComponent::getSkladisce() const
{
    skladisce record;
    // An id without an entry stays in the record, with an empty name and the partner getKonsig()
    // returns for a miss.
    record.id = (int) chosen.getValue();
    record.ime = getText (chosen);
    record.konsig = getKonsig (chosen);
    return record;
}

void SkladisceChoicePropertyComponent::setSkladisceID (const juce::Value& id)
{
    // Sets the content of the bound Value, so the form's own value changes with it.
    chosen = id.getValue();
    refresh();
}
