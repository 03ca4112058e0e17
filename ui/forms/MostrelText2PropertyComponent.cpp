/*
 * Picks the inner row of a text setting: a masked editor for a secret, a plain text row otherwise.
 * Both work on the base class's Value, so a text written there reaches the base's check and save.
 * The masked editor writes only on Return or loss of focus, not at each key.
 */
#include "MostrelText2PropertyComponent.h"

#include "ui/look/LookAndFeel_Mostrel.h"
#include "MostrelPropertyPanel.h"
#include "MostrelTextPropertyComponent.h"

MostrelText2PropertyComponent::MaskedText::MaskedText (const juce::Value& v, const juce::String& caption)
    : juce::PropertyComponent (caption, 25), value (v)
{
    setPreferredHeight (getPropertyHeight (this));
    editor.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    editor.setInputRestrictions (200);
    editor.setFont (getScaledLabelFont (1.0f));
    editor.setIndents (4, 0);
    editor.onReturnKey = [this] { commit(); };
    editor.onFocusLost = [this] { commit(); };
    addAndMakeVisible (editor);
    refresh();
}

void MostrelText2PropertyComponent::MaskedText::commit()
{
    // After Return has stored the text, the later loss of focus finds it equal and writes nothing.
    if (editor.getText() != value.toString())
        value = editor.getText();
}

void MostrelText2PropertyComponent::MaskedText::refresh()
{
    // The field does not listen to its value, so a text set elsewhere shows only after this call,
    // which replaces anything typed but not yet committed.
    editor.setText (value.toString(), false);
}

void MostrelText2PropertyComponent::MaskedText::resized()
{
    editor.setBounds (getLookAndFeel().getPropertyComponentContentPosition (*this));
}

MostrelText2PropertyComponent::MostrelText2PropertyComponent (const SettingKey& key, const juce::String& caption,
                                                              bool secret)
    : SettingsPropertyComponent (key, false, secret)
{
    if (secret)
        setInnerComponent (std::make_unique<MaskedText> (getValue(), caption));
    else
        setInnerComponent (std::make_unique<MostrelTextPropertyComponent> (getValue(), caption, 200, false));
}
