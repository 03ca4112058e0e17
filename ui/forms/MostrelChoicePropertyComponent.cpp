/*
 * Gives choice rows the common height, whether they are bound to a Value or driven by a subclass,
 * and builds the ready-made language row. Texts and values are parallel lists: the position of the
 * picked text selects the value written.
 */
#include "MostrelChoicePropertyComponent.h"

#include "MostrelPropertyPanel.h"

MostrelChoicePropertyComponent::MostrelChoicePropertyComponent (const juce::Value& value, const juce::String& name,
                                                                const juce::StringArray& choiceTexts,
                                                                const juce::Array<juce::var>& correspondingValues)
    : juce::ChoicePropertyComponent (value, name, choiceTexts, correspondingValues)
{
    setPreferredHeight (getPropertyHeight (this));
}

MostrelChoicePropertyComponent::MostrelChoicePropertyComponent (const juce::String& name)
    : juce::ChoicePropertyComponent (name)
{
    setPreferredHeight (getPropertyHeight (this));
}

std::unique_ptr<MostrelChoicePropertyComponent>
MostrelChoicePropertyComponent::createLanguageChoice (const juce::Value& value, const juce::String& title)
{
    juce::StringArray texts;
    juce::Array<juce::var> codes;
    for (int code = 2; code <= 4; ++code)
    {
        // Both lists grow together, so the first item shows the translation of "language_combo_2"
        // and stores 2, and the last stores 4.
        texts.add (juce::translate ("language_combo_" + juce::String (code)));
        codes.add (code);
    }
    return std::make_unique<MostrelChoicePropertyComponent> (value, title, texts, codes);
}
