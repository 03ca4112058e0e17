#include "MostrelTextPropertyComponent.h"

#include "MostrelPropertyPanel.h"
#include "TypedTextCheck.h"

MostrelTextPropertyComponent::MostrelTextPropertyComponent (const juce::Value& value, const juce::String& name,
                                                            int maxNumChars, bool isMultiLine)
    // The editor lets no more be typed; a longer text set another way (by the
    // program, or through the value) is refused, never cut.
    : juce::TextPropertyComponent (juce::Value(), name, maxNumChars, isMultiLine)
{
    getValue().referTo (TypedTextCheck::storableInto (value, this, maxNumChars));
    setPreferredHeight (getPropertyHeight (this));
}
