#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A choice row bound to a Value (picking an item writes its value; a value
    that matches no item shows no selection), one row high. */
class MostrelChoicePropertyComponent : public juce::ChoicePropertyComponent
{
public:
    MostrelChoicePropertyComponent (const juce::Value& value, const juce::String& name,
                                    const juce::StringArray& choices,
                                    const juce::Array<juce::var>& correspondingValues);

    /** For subclasses that implement setIndex and getIndex themselves. */
    explicit MostrelChoicePropertyComponent (const juce::String& name);

    /** The print-language choice: the translations of "language_combo_2" .. "_4"
        with the codes 2, 3 and 4 as their values. Owned by the caller. */
    static std::unique_ptr<MostrelChoicePropertyComponent> createLanguageChoice (const juce::Value& value,
                                                                                 const juce::String& title);
};
