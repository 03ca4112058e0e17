/*
 * Moves one setting between the store and an inner editing row through a shared Value. The
 * constructor loads the text and starts listening; a subclass then builds its inner row on
 * getValue() and hands it to setInnerComponent. Each change arrives in valueChanged, which saves a
 * valid text or warns and loads the stored one back.
 */
#include "SettingsPropertyComponent.h"

#include "MostrelPropertyPanel.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

SettingsPropertyComponent::SettingsPropertyComponent (const SettingKey& k, bool restart, bool isSecretRow)
    : juce::PropertyComponent (k.getText(), 25), key (k), restartNotice (restart), secret (isSecretRow)
{
    setPreferredHeight (getPropertyHeight (this));
    value = loadSettings (k);
    MostrelLog::write ("SettingsPropertyComponent::SettingsPropertyComponent",
                       "value for " + key.getText() + " is " + textForLog (value.toString()));
    // Listening starts after the load, so the first text is not taken for a change and written
    // back.
    value.addListener (this);
}

SettingsPropertyComponent::~SettingsPropertyComponent()
{
    value.removeListener (this);
}

juce::String SettingsPropertyComponent::textForLog (const juce::String& text) const
{
    // A secret row logs an empty text, so the log line still tells that the key was read or
    // written.
    return secret ? juce::String() : text;
}

juce::String SettingsPropertyComponent::getErrorText (const juce::Value&)
{
    return TRANS ("sprememba ni veljavna");
}

juce::String SettingsPropertyComponent::loadSettings (const SettingKey& k)
{
    key = k;
    return SettingsStore::current().getValue (k);
}

void SettingsPropertyComponent::saveSettings (const SettingKey& k, const juce::String& text)
{
    SettingsStore::current().setValue (k, text);
    MostrelLog::write ("SettingsPropertyComponent::saveSettings",
                       "value for " + k.getText() + " set to " + textForLog (text));
}

void SettingsPropertyComponent::setInnerComponent (std::unique_ptr<juce::Component> component)
{
    inner = std::move (component);
    addAndMakeVisible (inner.get());
    // The row may already have its size, in which case no resize would follow to place the new
    // inner row.
    resized();
}

void SettingsPropertyComponent::paint (juce::Graphics&)
{
    // The inner row paints itself; the key is never drawn as a caption.
}

void SettingsPropertyComponent::resized()
{
    if (inner != nullptr)
        inner->setBounds (getLocalBounds());
}

void SettingsPropertyComponent::refresh()
{
    // The inner component need not be a property row; any other kind has no refresh to call.
    if (auto* p = dynamic_cast<juce::PropertyComponent*> (inner.get()))
        p->refresh();
}

void SettingsPropertyComponent::valueChanged (juce::Value& changed)
{
    // JUCE hands listeners a copy of the Value, so the source is compared and not the address.
    if (!changed.refersToSameSourceAs (value))
        return;

    if (isValid (value))
    {
        saveSettings (key, value.toString());
        if (restartNotice)
            showMessage (3, TRANS ("spremembe nastavitev"), TRANS ("changed after restart"), inner.get());
        return;
    }

    // The error text is made while the value still holds the refused text, before the stored one
    // replaces it.
    const auto error = getErrorText (value);
    if (inner != nullptr)
        showMessage (2, TRANS ("spremembe nastavitev"), error, inner.get());
    MostrelLog::write ("SettingsPropertyComponent::valueChanged", "napacna vrednost za " + key.getText() + " " + error);
    // The listener hears of this assignment too, so the restored text goes through valueChanged in
    // its turn.
    value = loadSettings (key);
    MostrelLog::write ("SettingsPropertyComponent::valueChanged",
                       "value for " + key.getText() + " restored to " + textForLog (value.toString()));
}
