/*
 * Sets the row's height and gives access to the button, which the base class keeps private and
 * which is therefore looked up among the child components.
 */
#include "MostrelButtonPropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelButtonPropertyComponent::MostrelButtonPropertyComponent (const juce::String& name)
    : juce::ButtonPropertyComponent (name, true)
{
    setPreferredHeight (getPropertyHeight (this));
}

juce::Button* MostrelButtonPropertyComponent::getButton()
{
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            return b;
    return nullptr;
}
