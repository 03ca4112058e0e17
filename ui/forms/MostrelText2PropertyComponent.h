#pragma once

#include "SettingsPropertyComponent.h"

/** A settings row holding a text (at most 200 characters, one line). A secret
    row shows bullets in place of the text and stores what is typed when Return
    is pressed or the field loses the focus. */
class MostrelText2PropertyComponent : public SettingsPropertyComponent
{
public:
    MostrelText2PropertyComponent (const SettingKey& key, const juce::String& caption, bool secret);

    /** The masked field of a secret row. */
    class MaskedText : public juce::PropertyComponent
    {
    public:
        MaskedText (const juce::Value& value, const juce::String& caption);
        void refresh() override;
        void resized() override;

        juce::TextEditor editor;

    private:
        void commit();
        juce::Value value;
    };
};
