/*
 * Builds a row that fetches its button text through refresh, once buttonText is set, and then
 * disables itself.
 */
#include "DisabledPropertyComponent.h"

#include "MostrelPropertyPanel.h"

DisabledPropertyComponent::DisabledPropertyComponent (const juce::String& label, const juce::String& text)
    : juce::ButtonPropertyComponent (label, false), buttonText (text)
{
    setPreferredHeight (getPropertyHeight (this));
    refresh();
    setEnabled (false);
}
