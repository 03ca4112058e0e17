#pragma once

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The picker over the active rows of a table (active=1), with the key and the
    active flag hidden, and a button text of its own. It always opens the
    select window first (Close, Print, Editing, hidden Select); by default it
    takes nothing from it.
*/
class SpecialTableButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** differences: as for TableButtonPropertyComponent; a row that takes its
        pick passes usual or its own. */
    SpecialTableButtonPropertyComponent (const juce::String& propertyName, const juce::String& buttonText,
                                         const juce::String& tableName, juce::Component* parent,
                                         int differences = takesNoPick);

    juce::String getButtonText() const override;

protected:
    /** Print after Close in the select window. */
    void declareButtons (bool editing) override;

    void openList (bool editing) override;

    juce::String buttonText;
};
