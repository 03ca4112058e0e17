/*
 * Serves two kinds of yes/no row, told apart by saysState. With one button text the base class
 * holds the value; with a text per state this class holds it in state and listens to it, so that
 * the button text follows changes made elsewhere.
 */
#include "MostrelBooleanPropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelBooleanPropertyComponent::MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                  const juce::String& buttonText)
    : juce::BooleanPropertyComponent (value, name, buttonText)
{
    setPreferredHeight (getPropertyHeight (this));
}

MostrelBooleanPropertyComponent::MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name,
                                                                  const juce::String& onText,
                                                                  const juce::String& offText)
    : juce::BooleanPropertyComponent (name, onText, offText), saysState (true)
{
    state.referTo (value);
    state.addListener (this);
    setPreferredHeight (getPropertyHeight (this));
    refresh();
}

MostrelBooleanPropertyComponent::~MostrelBooleanPropertyComponent()
{
    // Harmless for the row with one text, which never added itself.
    state.removeListener (this);
}

void MostrelBooleanPropertyComponent::setState (bool newState)
{
    // No refresh is needed after the assignment: the change comes back through valueChanged.
    if (saysState)
        state = newState;
    else
        juce::BooleanPropertyComponent::setState (newState);
}

bool MostrelBooleanPropertyComponent::getState() const
{
    // Must read the same place setState writes, or the button would show a stale state.
    return saysState ? (bool) state.getValue() : juce::BooleanPropertyComponent::getState();
}

void MostrelBooleanPropertyComponent::valueChanged (juce::Value&)
{
    refresh();
}
