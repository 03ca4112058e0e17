#include "MostrelTextPropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelTextPropertyComponent::MostrelTextPropertyComponent (const juce::Value& value, const juce::String& name,
                                                            int maxNumChars, bool isMultiLine)
    : juce::TextPropertyComponent (value, name, maxNumChars, isMultiLine)
{
    setPreferredHeight (getPropertyHeight (this));
}
