/*
 * Shows a value in a label that is edited in place, with the label's text Value referring to the
 * caller's Value, so an edit needs no copying by the row. The numeric form puts a checking Value
 * between the two. Subclasses can put their own text handling in setText and getText, which
 * textWasEdited goes through.
 */
#include "RTextPropertyComponent.h"

#include "MostrelPropertyPanel.h"

RTextPropertyComponent::LabelComp::LabelComp (RTextPropertyComponent& o)
    : ValueLabel (o, 200, false, [&o] { o.textWasEdited(); })
{
}

RTextPropertyComponent::RTextPropertyComponent (const juce::Value& value, const juce::String& name)
    : juce::PropertyComponent (name, 25)
{
    label = std::make_unique<LabelComp> (*this);
    addAndMakeVisible (label.get());
    label->setJustificationType (juce::Justification::topRight);
    // The height is still the 25 given above, under the limit of 26 for tall text, so this is a
    // one-row height.
    setPreferredHeight (getPropertyHeight (this));
    label->getTextValue().referTo (value);
}

RTextPropertyComponent::RTextPropertyComponent (const juce::Value& value, const juce::String& name,
                                                MostrelNumberPropertyComponent::Kind kind,
                                                const MostrelNumberPropertyComponent::Limits& limits)
    : RTextPropertyComponent (value, name)
{
    // This replaces the plain binding made by the other constructor; without it typed texts would
    // reach the value unchecked.
    label->getTextValue().referTo (MostrelNumberPropertyComponent::numbersInto (value, kind, this, limits));
}

RTextPropertyComponent::~RTextPropertyComponent() = default;

void RTextPropertyComponent::setText (const juce::String& text)
{
    label->setText (text, juce::sendNotificationSync);
}

juce::String RTextPropertyComponent::getText() const
{
    return label->getText();
}

void RTextPropertyComponent::textWasEdited()
{
    const auto typed = label->getText();
    // Here getText reads the same label, so the two are equal and nothing happens; they can differ
    // only where a subclass overrides getText.
    if (getText() != typed)
        setText (typed);
}

void RTextPropertyComponent::refresh()
{
    label->setText (getText(), juce::dontSendNotification);
}
