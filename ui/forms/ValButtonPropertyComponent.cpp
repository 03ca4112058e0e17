/*
 * Lays out the label and the button of the row and ties the label's text to the row's Value. Edits
 * reach the Value through the label's own text Value, and LabelComp then calls textWasEdited,
 * which gives a subclass with its own getText the chance to store the text its way.
 */
#include "ValButtonPropertyComponent.h"

#include "MostrelPropertyPanel.h"

ValButtonPropertyComponent::LabelComp::LabelComp (ValButtonPropertyComponent& o, int maxChars, bool multiLine)
    : ValueLabel (o, maxChars, multiLine, [&o] { o.textWasEdited(); })
{
}

ValButtonPropertyComponent::ValButtonPropertyComponent (const juce::Value& value, const juce::String& name,
                                                        int maxChars, bool multiLine, float fraction,
                                                        bool buttonFiresOnPress)
    : juce::PropertyComponent (name, 25), buttonFraction (fraction)
{
    setPreferredHeight (getPropertyHeight (this));
    addAndMakeVisible (button);
    button.setTriggeredOnMouseDown (buttonFiresOnPress);
    button.addListener (this);
    // Comes after the height set above, because a multi-line row replaces that height with 100,
    // and before referTo, which needs the label.
    createEditor (maxChars, multiLine);
    label->getTextValue().referTo (value);
}

ValButtonPropertyComponent::~ValButtonPropertyComponent()
{
    button.removeListener (this);
}

void ValButtonPropertyComponent::createEditor (int maxChars, bool multiLine)
{
    label = std::make_unique<LabelComp> (*this, maxChars, multiLine);
    addAndMakeVisible (label.get());
    if (multiLine)
    {
        label->setJustificationType (juce::Justification::topLeft);
        setPreferredHeight (100);
    }
}

void ValButtonPropertyComponent::setText (const juce::String& text)
{
    label->setText (text, juce::sendNotificationSync);
}

juce::String ValButtonPropertyComponent::getText() const
{
    return label->getText();
}

void ValButtonPropertyComponent::setReadOnly()
{
    label->setReadOnly();
}

void ValButtonPropertyComponent::textWasEdited()
{
    // The base getText reads the same label, so the two are equal and nothing follows; setText
    // runs when an override of getText answers something else.
    const auto typed = label->getText();
    if (getText() != typed)
        setText (typed);
}

void ValButtonPropertyComponent::resized()
{
    auto r = getLookAndFeel().getPropertyComponentContentPosition (*this);
    const int w = r.getWidth();
    // Both shares are cut from the full width and truncated: 201 pixels with a fraction of 0.25
    // give the button 50 and the label 150.
    button.setBounds (r.removeFromRight ((int) ((float) w * buttonFraction)));
    label->setBounds (r.removeFromLeft ((int) ((1.0f - buttonFraction) * (float) w)));
}

void ValButtonPropertyComponent::refresh()
{
    button.setButtonText (getButtonText());
    label->setText (getText(), juce::dontSendNotification);
}

void ValButtonPropertyComponent::buttonClicked (juce::Button*)
{
    buttonClicked();
}
