#pragma once

#include "OdprtoEditArtikel.h"

#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    The name row of the article drawn from a vessel: a text of up to 200
    characters, and a button "..." that offers the wines of the picked vessel,
    or the grape varieties when none is picked; Select puts "variety vintage"
    into the name. One picker window at a time. Message thread only.
*/
class OdprtoEditArtikel::OdprtoNamePropertyComponent : public ValButtonPropertyComponent, public PickerRow
{
public:
    /** owner parents the windows the row opens (not owned). */
    OdprtoNamePropertyComponent (const juce::Value& value, const juce::String& label, juce::Component* owner);

    void buttonClicked() override;
    juce::String getButtonText() const override { return "..."; }

    void setOwner (juce::Component* newOwner) noexcept { owner = newOwner; }
    void setVessel (const posoda& newVessel) { vessel = newVessel; }

private:
    void openList (bool editing) override;
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Component* owner;
    juce::Value value;
    posoda vessel;
};
