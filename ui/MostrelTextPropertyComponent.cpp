/*
 * Binds a text row to a form's Value through TypedTextCheck::storableInto(), which needs the row
 * itself, so the base class starts on an empty Value.
 */
#include "MostrelTextPropertyComponent.h"

#include "MostrelPropertyPanel.h"
#include "TypedTextCheck.h"

MostrelTextPropertyComponent::MostrelTextPropertyComponent (const juce::Value& value, const juce::String& name,
                                                            int maxNumChars, bool isMultiLine)
    : juce::TextPropertyComponent (juce::Value(), name, maxNumChars, isMultiLine)
{
    getValue().referTo (TypedTextCheck::storableInto (value, this));
    setPreferredHeight (getPropertyHeight (this));
}
