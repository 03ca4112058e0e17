/*
 * Sets up the in-place editor of a row's label and passes each finished edit on. An edit goes
 * first to TypedRows::took and then to the row's onEdited callback, so listeners of the Value
 * already know the text when the row reacts.
 */
#include "ValueLabel.h"

#include "TypedRows.h"

ValueLabel::ValueLabel (juce::PropertyComponent& o, int max, bool multi, std::function<void()> edited)
    : juce::Label ({}, {}), owner (o), maxChars (max), multiLine (multi), onEdited (std::move (edited))
{
    setEditable (true, true, false);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    // The colours are copied once, so a later change of the owner's colours does not reach the
    // label.
    setColour (backgroundColourId, owner.findColour (juce::TextPropertyComponent::backgroundColourId));
    setColour (textColourId, owner.findColour (juce::TextPropertyComponent::textColourId));
    setColour (outlineColourId, owner.findColour (juce::TextPropertyComponent::outlineColourId));
}

void ValueLabel::setReadOnly()
{
    setEditable (false, false, false);
    setWantsKeyboardFocus (false);
}

bool ValueLabel::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void ValueLabel::filesDropped (const juce::StringArray& files, int, int)
{
    setText (getText() + files.joinIntoString (multiLine ? "\n" : ", "), juce::sendNotificationSync);
    // Opened after setText, so that the editor starts with the dropped paths in it.
    showEditor();
}

juce::TextEditor* ValueLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maxChars);
    if (multiLine)
    {
        editor->setMultiLine (true, true);
        // Return adds a line here, so a multi-line text ends by other means, such as losing the
        // focus.
        editor->setReturnKeyStartsNewLine (true);
    }
    return editor;
}

void ValueLabel::textWasEdited()
{
    // The form's listeners hear of the text before a button acts on it.
    TypedRows::took (getTextValue());
    if (onEdited)
        onEdited();
}
