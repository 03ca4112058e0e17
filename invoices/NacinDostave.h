#pragma once

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    The form row that chooses a delivery method; its Value holds the method id
    (`racun.nacindostave`). One entry per active row of table `nacindostave`,
    captioned with the translation of "ND_" and its trimmed `oznaka`; there is
    no "Not selected" entry. The entries are those of the table when the row
    was made. Message thread only.
*/
class NacinDostave : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name and bound to value, owned by the caller. When the
        table cannot be read, the row has no entries (the data layer logs why). */
    static std::unique_ptr<NacinDostave> create (const juce::Value& value, const juce::String& name);

    /** The text key ("ND_" and the short name) of a method, untranslated; an
        empty text and a log line for a method the row does not offer. */
    juce::String getText (const juce::var& id) const;

private:
    NacinDostave (const juce::Value& value, const juce::String& name, const juce::StringArray& keys,
                  const juce::Array<juce::var>& ids);

    juce::StringArray keys;
    juce::Array<juce::var> ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NacinDostave)
};
