/*
 * Joins an editable label and a combo box in one row, each bound to a Value of its own. The label
 * writes its text straight to textValue, while the combo box's selected id passes through a
 * RemapperValueSource, which turns ids into the caller's values and back. A change of the
 * controlled value from elsewhere travels the other way, through valueChanged, to the combo box.
 */
#include "ValChoicePropertyComponent.h"

#include "MostrelPropertyPanel.h"

ValChoicePropertyComponent::LabelComp::LabelComp (ValChoicePropertyComponent& o)
    : ValueLabel (o, 50, false, [&o] { o.textWasEdited(); })
{
}

//==============================================================================
ValChoicePropertyComponent::RemapperValueSource::RemapperValueSource (const juce::Value& source,
                                                                      const juce::Array<juce::var>& m)
    : sourceValue (source), mappings (m)
{
    sourceValue.addListener (this);
}

ValChoicePropertyComponent::RemapperValueSource::~RemapperValueSource()
{
    sourceValue.removeListener (this);
}

juce::var ValChoicePropertyComponent::RemapperValueSource::getValue() const
{
    const auto target = sourceValue.getValue();
    // The exact pass comes first because loose equality ignores the type: with mappings "1" and 1,
    // an integer 1 gives id 2 here, where the loose pass alone would stop at id 1.
    for (int i = 0; i < mappings.size(); ++i)
        if (mappings.getReference (i).equalsWithSameType (target))
            return i + 1;
    for (int i = 0; i < mappings.size(); ++i)
        if (mappings.getReference (i) == target)
            return i + 1;
    return 0;
}

void ValChoicePropertyComponent::RemapperValueSource::setValue (const juce::var& newValue)
{
    const int k = (int) newValue;
    // Ids start at 1, and isPositiveAndNotGreaterThan lets 0 through, hence the extra test. With
    // three mappings, id 3 stores mappings[2], while 0 or 4 stores a void var.
    const auto mapped = juce::isPositiveAndNotGreaterThan (k, mappings.size()) && k > 0 ? mappings[k - 1] : juce::var();
    if (!mapped.equalsWithSameType (sourceValue.getValue()))
        sourceValue = mapped;
}

void ValChoicePropertyComponent::RemapperValueSource::valueChanged (juce::Value&)
{
    sendChangeMessage (true);
}

//==============================================================================
ValChoicePropertyComponent::ValChoicePropertyComponent (const juce::Value& textValue, const juce::Value& value,
                                                        const juce::String& name, const juce::StringArray& choiceTexts,
                                                        const juce::Array<juce::var>& correspondingValues,
                                                        float fraction)
    : juce::PropertyComponent (name, 25), choices (choiceTexts), comboFraction (fraction)
{
    setPreferredHeight (getPropertyHeight (this));
    createComboBox();
    label = std::make_unique<LabelComp> (*this);
    addAndMakeVisible (label.get());
    // The Value keeps the new source alive by reference count, so nothing here deletes it.
    comboBox.getSelectedIdAsValue().referTo (juce::Value (new RemapperValueSource (value, correspondingValues)));
    label->getTextValue().referTo (textValue);
}

ValChoicePropertyComponent::~ValChoicePropertyComponent() = default;

void ValChoicePropertyComponent::createComboBox()
{
    addAndMakeVisible (comboBox);
    for (int i = 0; i < choices.size(); ++i)
    {
        // A separator uses up its index too, so correspondingValues needs an entry for it: the
        // choices "a", "", "b" get the ids 1 and 3, and "b" maps to the third value.
        if (choices[i].isNotEmpty())
            comboBox.addItem (choices[i], i + 1);
        else
            comboBox.addSeparator();
    }
    comboBox.setEditableText (false);
    comboBox.addListener (this);
}

void ValChoicePropertyComponent::setText (const juce::String& text)
{
    label->setText (text, juce::sendNotificationSync);
}

juce::String ValChoicePropertyComponent::getText() const
{
    return label->getText();
}

void ValChoicePropertyComponent::textWasEdited()
{
    const auto typed = label->getText();
    if (getText() != typed)
        setText (typed);
}

void ValChoicePropertyComponent::resized()
{
    auto r = getLookAndFeel().getPropertyComponentContentPosition (*this);
    const int w = r.getWidth();
    comboBox.setBounds (r.removeFromRight ((int) ((float) w * comboFraction)));
    label->setBounds (r.removeFromLeft ((int) ((1.0f - comboFraction) * (float) w)));
}

void ValChoicePropertyComponent::refresh()
{
    label->setText (getText(), juce::dontSendNotification);
}
