#pragma once

#include "ui/browser/SpecialTableButtonPropertyComponent.h"

/**
    The settings row that opens the VAT-rate browser for editing (Close, Edit,
    Delete, Insert); it takes no rate. While the window is open the button
    brings it to the front. Message thread only.
*/
class DDVTableButtonPropertyComponent : public SpecialTableButtonPropertyComponent
{
public:
    /** parent: the component over which the browser opens (not owned). */
    DDVTableButtonPropertyComponent (const juce::String& label, const juce::String& buttonText,
                                     const juce::String& tableName, juce::Component* parent);

private:
    void openList (bool editing) override;
};
