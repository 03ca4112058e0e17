#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A yes/no row bound to a Value, one row high. Its button shows one text, or
    a text for each state (a switch that says whether it is on). */
class MostrelBooleanPropertyComponent : public juce::BooleanPropertyComponent, private juce::Value::Listener
{
public:
    MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name,
                                     const juce::String& buttonText);

    /** The button reads onText while the value is true and offText while it
        is false, following the value however it changes. */
    MostrelBooleanPropertyComponent (const juce::Value& value, const juce::String& name, const juce::String& onText,
                                     const juce::String& offText);

    ~MostrelBooleanPropertyComponent() override;

    void setState (bool newState) override;
    bool getState() const override;

private:
    void valueChanged (juce::Value&) override;

    juce::Value state;
    const bool saysState = false;
};
