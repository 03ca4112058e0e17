#pragma once

#include "data/settings/SettingKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A property row bound to one key of the settings store: it reads the key
    when built, holds the text in a Value shown by an inner row that edits it,
    and writes the key back at every valid change, with a log line. Rows of
    secret keys (passwords) show their text masked and never log it.
    Subclasses make the inner row. Message thread only.
*/
class SettingsPropertyComponent : public juce::PropertyComponent, public juce::Value::Listener
{
public:
    SettingsPropertyComponent (const SettingKey& key, bool restartNotice, bool secret);
    ~SettingsPropertyComponent() override;

    /** Whether a new value may be stored (all values by default). */
    virtual bool isValid (const juce::Value&) { return true; }

    /** The warning shown for a value that isValid refused. */
    virtual juce::String getErrorText (const juce::Value&);

    /** Makes the key the row's key and returns its stored text (empty when missing). */
    juce::String loadSettings (const SettingKey& key);

    /** Writes the text under the key, with a log line. */
    void saveSettings (const SettingKey& key, const juce::String& text);

    juce::Value& getValue() noexcept { return value; }
    const SettingKey& getKey() const noexcept { return key; }
    bool isSecret() const noexcept { return secret; }
    juce::Component* getInnerComponent() const noexcept { return inner.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void refresh() override;
    void valueChanged (juce::Value&) override;

protected:
    /** Takes the inner row (made on getValue()) and shows it. */
    void setInnerComponent (std::unique_ptr<juce::Component> component);

private:
    juce::String textForLog (const juce::String& text) const;

    SettingKey key;
    juce::Value value;
    bool restartNotice;
    bool secret;
    std::unique_ptr<juce::Component> inner;
};
