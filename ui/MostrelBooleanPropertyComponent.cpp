/*
 * Passes its arguments to JUCE's boolean row and takes its height from getPropertyHeight.
 */
#include "MostrelBooleanPropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelBooleanPropertyComponent::MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                  const juce::String& buttonText)
    : juce::BooleanPropertyComponent (value, name, buttonText)
{
    setPreferredHeight (getPropertyHeight (this));
}
