/*
 * Builds a form row for a quantity and its unit. loadAndCreate reads the units from the database
 * into two parallel lists and hands them to the private constructor, which leaves the choice to
 * the base class and puts a number check between the typed text and the quantity.
 */
#include "ValUnitPropertyComponent.h"

#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"

namespace
{
    // Masks above this value stand for every unit.
    constexpr int widestMask = 1025;

    // Mask 66 (2 + 64) gives "WHERE quantity & 66", true for units with either bit set. 1025 still
    // filters; from 1026 on the WHERE clause is left out.
    juce::String maskedUnitQuery (int mask)
    {
        juce::String sql ("SELECT * FROM enota ");
        if (mask <= widestMask)
            sql << " WHERE quantity & " << mask;
        return sql;
    }
} // namespace

ValUnitPropertyComponent::ValUnitPropertyComponent (const juce::Value& quantity, const juce::Value& unit,
                                                    const juce::String& name, const juce::StringArray& labels,
                                                    const juce::Array<juce::var>& ids, float comboFraction,
                                                    const MostrelNumberPropertyComponent::Limits& limits)
    : ValChoicePropertyComponent (quantity, unit, name, labels, ids, comboFraction)
{
    // A quantity is a number: letters typed into it are refused, not dropped
    // when the quantity is read.
    getLabel().getTextValue().referTo (MostrelNumberPropertyComponent::numbersInto (
        quantity, MostrelNumberPropertyComponent::Kind::decimal, this, limits));
}

std::unique_ptr<ValUnitPropertyComponent> ValUnitPropertyComponent::loadAndCreate (const juce::Value& quantity,
                                                                                   const juce::Value& unit,
                                                                                   const juce::String& name, int mask,
                                                                                   float comboFraction)
{
    return loadAndCreate (quantity, unit, name, mask, comboFraction, MostrelNumberPropertyComponent::Limits());
}

std::unique_ptr<ValUnitPropertyComponent>
ValUnitPropertyComponent::loadAndCreate (const juce::Value& quantity, const juce::Value& unit, const juce::String& name,
                                         int mask, float comboFraction,
                                         const MostrelNumberPropertyComponent::Limits& limits)
{
    // Filled in step: the label at index i belongs to the id at index i, so a row must add to both
    // lists or to neither.
    juce::StringArray labels;
    juce::Array<juce::var> ids;
    {
        // The inner block ends the data object's life before the form row is made; only the copied
        // labels and ids outlive the query.
        SQLtoXml data;
        if (data.sqlQueryDirect (maskedUnitQuery (mask)) != nullptr)
        {
            for (auto* row : data.getRows())
            {
                labels.add (row->getStringAttribute ("oznaka").trim());
                ids.add (row->getStringAttribute ("id").getIntValue());
            }
        }
    }

    // The constructor is private and std::make_unique could not reach it, hence the plain new,
    // owned at once by the pointer.
    return std::unique_ptr<ValUnitPropertyComponent> (
        new ValUnitPropertyComponent (quantity, unit, name, labels, ids, comboFraction, limits));
}
