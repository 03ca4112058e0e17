#pragma once

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    The picker over the active rows of a table (active=1), with the key and the
    active flag hidden, and a button text of its own. It always opens the
    select window first (Close, Print, Editing, hidden Select).
*/
class SpecialTableButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    SpecialTableButtonPropertyComponent (const juce::String& propertyName, const juce::String& buttonText,
                                         const juce::String& tableName, juce::Component* parent);

    void buttonClicked() override;
    juce::String getButtonText() const override;
    void launchSelect() override;
    void launchEdit() override;

protected:
    juce::String buttonText;
};
