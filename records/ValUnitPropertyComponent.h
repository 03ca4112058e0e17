#pragma once

#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/ValChoicePropertyComponent.h"

#include <memory>

/**
    A form row for a quantity with its unit: the quantity typed as a number
    (refused otherwise, as a number row refuses it) beside
    a drop-down of the units (table `enota`) whose quantity bits meet a mask.
    The unit Value holds the chosen unit's id; an id that matches no offered
    unit shows no choice and stays as it is. The units are read once, when
    the row is made. Message thread only.
*/
class ValUnitPropertyComponent : public ValChoicePropertyComponent
{
public:
    /** A new row labelled name: quantity is the typed text, unit the unit id.
        A mask up to 1025 offers the units sharing a bit with it (0 offers
        none), a larger mask every unit. comboFraction is the share of the
        row's content width that the unit choice takes (callers pass 0.3). A
        failed query gives an empty choice. The caller owns the row. */
    static std::unique_ptr<ValUnitPropertyComponent> loadAndCreate (const juce::Value& quantity,
                                                                    const juce::Value& unit, const juce::String& name,
                                                                    int mask, float comboFraction);

    /** The same for a quantity whose column keeps what limits say: more
        decimals, or a number outside the range, is refused naming the row. */
    static std::unique_ptr<ValUnitPropertyComponent>
    loadAndCreate (const juce::Value& quantity, const juce::Value& unit, const juce::String& name, int mask,
                   float comboFraction, const MostrelNumberPropertyComponent::Limits& limits);

private:
    ValUnitPropertyComponent (const juce::Value& quantity, const juce::Value& unit, const juce::String& name,
                              const juce::StringArray& labels, const juce::Array<juce::var>& ids, float comboFraction,
                              const MostrelNumberPropertyComponent::Limits& limits);
};
